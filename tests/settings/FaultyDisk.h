/*
 * Registers a copy of the default SQLite VFS with its open call replaced, so a connection that
 * names no layer passes through Open. Open puts the default layer's file behind a small header and
 * gives SQLite a method table whose entries forward to it; the entries that need disk space look
 * at the flag first. SQLite keeps pointers into the FaultyDisk object, to the layer and to the
 * method table, so connections opened through it must be closed before it goes away.
 */
#pragma once
// A disk that can be made full on demand: an SQLite file layer over the
// default one whose writes, truncations and shared-memory growth fail with
// SQLITE_FULL while `full` is set, as a real full disk fails them. Installed
// as the default layer for as long as a FaultyDisk lives.
#include <sqlite3.h>

#include <cstring>

class FaultyDisk {
 public:
  // Static because the method table holds plain function pointers: lambdas without captures cannot
  // reach an object, so one flag governs all open files.
  static inline bool full = false;

  FaultyDisk() {
    base_ = sqlite3_vfs_find(nullptr);
    // The copy keeps the default layer's functions for whatever is not replaced below, such as
    // deleting files.
    vfs_ = *base_;
    vfs_.zName = "faulty-disk";
    // SQLite allocates this many bytes per open file, so the size must cover our header and, right
    // behind it, the default layer's own struct.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.pAppData = this;
    // The 1 makes this layer the default, so code that opens a database without naming a layer
    // gets it.
    sqlite3_vfs_register(&vfs_, 1);
    full = false;
  }
  ~FaultyDisk() {
    full = false;
    sqlite3_vfs_unregister(&vfs_);
    // Registering a known layer again is allowed; with 1 it becomes the default once more.
    sqlite3_vfs_register(base_, 1);
  }
  // A copy would be wrong: SQLite holds the address of vfs_, and pAppData points back at this
  // object.
  FaultyDisk(const FaultyDisk&) = delete;

 private:
  struct File {
    sqlite3_file base;    // our methods
    sqlite3_file* real;   // the default layer's file, right behind this struct
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = self->base_->xOpen(self->base_, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
      // SQLite calls xClose after a failed open when pMethods is set; null tells it there is
      // nothing to close.
      file->base.pMethods = nullptr;
      return rc;
    }
    // Each open refills the one table that open files share. The entries keep no state of their
    // own and find their file through Real.
    self->methods_ = *file->real->pMethods;
    self->methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    self->methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
      return Real(f)->pMethods->xRead(Real(f), p, n, off);
    };
    self->methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
      if (full) return SQLITE_FULL;
      return Real(f)->pMethods->xWrite(Real(f), p, n, off);
    };
    self->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      if (full) return SQLITE_FULL;
      return Real(f)->pMethods->xTruncate(Real(f), size);
    };
    self->methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    self->methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    self->methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    self->methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    // The shared-memory entries exist from version 2 of the method table and the fetch entries
    // from version 3, so they are replaced only when the default layer has them.
    if (self->methods_.iVersion >= 2) {
      self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        // Without extend, SQLite asks only for a region that may already exist, which takes no new
        // space and so still works on a full disk.
        if (full && extend) return SQLITE_FULL;
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
      };
      self->methods_.xShmLock = [](sqlite3_file* f, int off, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), off, n, flags);
      };
      self->methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      self->methods_.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    }
    if (self->methods_.iVersion >= 3) {
      self->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), off, n, out);
      };
      self->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), off, p);
      };
    }
    file->base.pMethods = &self->methods_;
    return SQLITE_OK;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};
