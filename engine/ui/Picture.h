#pragma once
// A picture for the interface: pixels from a PNG, or a flat panel described in
// YAML (size, colour, border, caption) so that every screen shows something
// readable before the real art exists.
//
//   content/pictures/NAME.png
//   content/pictures/NAME.yaml:
//     size: [260, 101]
//     color: "#2f6fbfff"       # fill
//     border: 3                # pixels, 0 for none
//     borderColor: [1, 1, 1, 1]
//     text: "PLAY"             # caption drawn centred on the panel
//     textColor: [1, 1, 1, 1]
//     fontSize: 28
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Math.h"
#include "engine/ui/DrawItem.h"

namespace eng {

struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  // RGBA, rows top to bottom; empty for a flat panel. A PNG's are filled by
  // Pixels(), which is how they are read.
  mutable std::vector<std::uint8_t> pixels;
  // A PNG file not decoded yet, and its name for messages.
  mutable std::vector<std::uint8_t> png;
  std::string pngFile;
  Color color = Color::white();      // fill of a flat panel
  int border = 0;
  Color borderColor = Color::black();
  std::string text;  // caption of a flat panel
  Color textColor = Color::black();
  float fontSize = 18;

  // Filled by the renderer when it uploads the pixels; 0 until then.
  mutable std::uintptr_t textureId = 0;

  bool hasPixels() const { return !pixels.empty() || !png.empty(); }
  // The pixels, a PNG decoded on the first call (a run that draws nothing never
  // decodes). A PNG whose data turns out damaged logs an error naming its file
  // and has no pixels from then on.
  const std::vector<std::uint8_t>& Pixels() const;
  // Decodes a PNG not decoded yet, now; returns what is wrong with it, empty
  // when it read or there was nothing left to decode.
  std::string DecodeNow() const;

  // A flat panel made in code.
  static std::shared_ptr<Picture> Solid(int width, int height, Color color, std::string text = {});
};

// Reads content/pictures/NAME.png or NAME.yaml; nullptr when neither exists.
// A file that exists but cannot be read throws ContentError naming it.
std::shared_ptr<Picture> LoadPicture(const std::string& name, Content& content);

inline void DrawItem::SetPicture(const Picture* p) {
  picture = p;
  pictureName = p ? std::string_view(p->name) : std::string_view();
}

}  // namespace eng
