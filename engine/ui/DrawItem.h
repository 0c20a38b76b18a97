#pragma once
// What the interface drew this frame, in screen pixels (origin top-left),
// back to front. Tests read it without a GPU; the renderer hands it to
// DrawWithImGui when there is a window.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace eng {

struct Picture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// How much of a picture a partly filled image shows.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// How a picture fits a rectangle of another shape.
enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

enum class DrawKind { Picture, Text, Button, Slider, Rect };

struct DrawItem {
  // Provided, so that a new item is built from the initialisers below only:
  // the implicit one would clear all of it first (a string-op per item).
  DrawItem() {}

  DrawKind kind = DrawKind::Rect;
  Rect rect;                        // pixels, origin top-left
  const Picture* picture = nullptr;  // valid until the next frame's interface step
  std::string_view pictureName;      // the picture's name, as long as the picture
  std::string text;
  Color color = Color::white();      // tint of the picture, or the fill of a bare rectangle
  Color textColor = Color::white();
  float fontSize = 14;               // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  float fillAmount = 1;              // part of the picture shown (images), or the normalised value (sliders)
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;                // 0: from left / bottom; 1: from right / top
  Rect handle;                       // sliders and joysticks: the handle's rectangle
  Rect uv{0, 0, 1, 1};               // part of the picture drawn (cropping scale modes)
  Vector4 textInset{0, 0, 0, 0};     // pixels kept clear around the text: left, right, top, bottom

  // Where the text is laid out: the rectangle less its text inset.
  Rect TextArea() const {
    return {rect.x + textInset.x, rect.y + textInset.z, rect.width - textInset.x - textInset.y,
            rect.height - textInset.z - textInset.w};
  }

  // The picture drawn and its name (null: none); defined in Picture.h.
  void SetPicture(const Picture* p);
};

// The text geometry one list of items made last frame. Laying out and
// clipping glyphs is most of ImGui's work for an interface, and labels rarely
// change from one frame to the next: a text drawn with the same string, font,
// size, place, colour, wrap and clip rectangle as the text in its place the
// frame before is kept, and copied from here while it stays the same.
class ImGuiTextCache;
std::shared_ptr<ImGuiTextCache> MakeImGuiTextCache();

// Draws the list with Dear ImGui's background draw list; call between
// ImGui::NewFrame and ImGui::Render with a font atlas built. With a cache,
// unchanged texts reuse last frame's geometry (keep one cache per list).
void DrawWithImGui(const std::vector<DrawItem>& items, ImGuiTextCache* cache = nullptr);

}  // namespace eng

DH_ENUM(eng::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "LowerLeft", "LowerCenter", "LowerRight");
DH_ENUM(eng::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
DH_ENUM(eng::ScaleMode, "StretchToFill", "ScaleAndCrop", "ScaleToFit");
