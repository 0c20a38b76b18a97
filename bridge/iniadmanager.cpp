/*
 * Asks the host for its channel at start, then has the bridge set both buttons from the stored
 * channel shortly after.
 */
#include "bridge/iniadmanager.h"

#include "bridge/AndroidTool.h"
#include "engine/core/Registry.h"

void iniadmanager::Start() {
  AndroidTool::single()->IniVersion();
  // The channel comes back as a message, so the delay leaves time for it to arrive.
  Invoke("ShowChartboost", 0.3f);
}

void iniadmanager::ShowChartboost() { AndroidTool::single()->UpdateVersion(kefuobj.get(), moregameobj.get()); }

void iniadmanager::kefu() { AndroidTool::single()->KeFu(); }

void iniadmanager::moregame() { AndroidTool::single()->MoreGame(); }

DH_COMPONENT(iniadmanager) {
  t.field("kefuobj", &iniadmanager::kefuobj).required();
  t.field("moregameobj", &iniadmanager::moregameobj).required();
  t.method("ShowChartboost", &iniadmanager::ShowChartboost);
  t.method("kefu", &iniadmanager::kefu).bound();
  t.method("moregame", &iniadmanager::moregame).bound();
}
