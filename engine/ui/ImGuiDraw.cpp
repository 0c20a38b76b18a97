// Turns the interface's draw list into Dear ImGui draw commands.
#include <imgui.h>

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/ui/DrawItem.h"
#include "engine/ui/Picture.h"

namespace eng {

namespace {

ImU32 ToU32(Color c) {
#if defined(__SSE2__) && !defined(IMGUI_USE_BGRA_PACKED_COLOR)
  // All four channels at once: clamped (max first, so a NaN channel comes
  // out as 0), scaled, rounded and packed to bytes in R G B A order. Scalar
  // code branches per channel and mispredicts on the many 0s and 1s.
  static_assert(IM_COL32_R_SHIFT == 0 && IM_COL32_A_SHIFT == 24);
  __m128 v = _mm_set_ps(c.a, c.b, c.g, c.r);
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.f));
  const __m128i i = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.f)), _mm_set1_ps(0.5f)));
  const __m128i w = _mm_packs_epi32(i, i);
  return static_cast<ImU32>(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
#else
  auto ch = [](float v) -> ImU32 {
    v = v > 0.f ? v : 0.f;  // max first: a NaN channel comes out as 0
    v = v < 1.f ? v : 1.f;
    return static_cast<ImU32>(v * 255.f + 0.5f);
  };
  return ch(c.r) << IM_COL32_R_SHIFT | ch(c.g) << IM_COL32_G_SHIFT | ch(c.b) << IM_COL32_B_SHIFT | ch(c.a) << IM_COL32_A_SHIFT;
#endif
}

Color Mul(Color a, Color b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

// The part of the rectangle (and of the picture) a fill amount leaves.
void FillPart(const DrawItem& d, ImVec2& p0, ImVec2& p1, ImVec2& uv0, ImVec2& uv1) {
  const float f = Mathf::Clamp01(d.fillAmount);
  p0 = {d.rect.x, d.rect.y};
  p1 = {d.rect.x + d.rect.width, d.rect.y + d.rect.height};
  uv0 = {d.uv.x, d.uv.y};
  uv1 = {d.uv.x + d.uv.width, d.uv.y + d.uv.height};
  if (f >= 1.f) return;
  const bool vertical = d.fillMethod != FillMethod::Horizontal;  // radial fills are shown as vertical ones
  if (!vertical) {
    if (d.fillOrigin == 0) { p1.x = p0.x + d.rect.width * f; uv1.x = uv0.x + d.uv.width * f; }
    else { p0.x = p1.x - d.rect.width * f; uv0.x = uv1.x - d.uv.width * f; }
  } else {
    if (d.fillOrigin == 0) { p0.y = p1.y - d.rect.height * f; uv0.y = uv1.y - d.uv.height * f; }
    else { p1.y = p0.y + d.rect.height * f; uv1.y = uv0.y + d.uv.height * f; }
  }
}

void DrawText(ImDrawList* dl, ImFont* font, const DrawItem& d, const std::string& text, Color color, float size) {
  if (text.empty() || color.a <= 0.f) return;
  const float wrap = d.wordWrap ? d.rect.width : 0.f;
  const char* b = text.data();
  const char* e = b + text.size();
  const int col = static_cast<int>(d.alignment) % 3, row = static_cast<int>(d.alignment) / 3;
  float x = d.rect.x, y = d.rect.y;
  if (col != 0 || row != 0) {  // top-left text needs no measuring
    const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrap, b, e);
    x += (d.rect.width - ts.x) * (col * 0.5f);
    y += (d.rect.height - ts.y) * (row * 0.5f);
  }
  // Whole pixels keep small text crisp.
  dl->AddText(font, size, ImVec2(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y))),
              ToU32(color), b, e, wrap);
}

// A picture with pixels once the renderer has uploaded them; until then (and
// for flat panels) its colour, border and caption.
void DrawPicture(ImDrawList* dl, ImFont* font, const DrawItem& d, const Picture& pic, Color tint) {
  ImVec2 p0, p1, uv0, uv1;
  FillPart(d, p0, p1, uv0, uv1);
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  if (pic.textureId != 0) {
    dl->AddImage(reinterpret_cast<ImTextureID>(pic.textureId), p0, p1, uv0, uv1, ToU32(tint));
    return;
  }
  dl->AddRectFilled(p0, p1, ToU32(Mul(pic.color, tint)));
  if (pic.border > 0 && pic.width > 0) {
    const float bw = pic.border * d.rect.width / static_cast<float>(pic.width);
    dl->AddRect(p0, p1, ToU32(Mul(pic.borderColor, tint)), 0.f, 0, std::max(1.f, bw));
  }
  if (!pic.text.empty()) {
    DrawItem caption = d;
    caption.alignment = TextAnchor::MiddleCenter;
    caption.wordWrap = false;
    const float scale = pic.height > 0 ? d.rect.height / static_cast<float>(pic.height) : 1.f;
    DrawText(dl, font, caption, pic.text, Mul(pic.textColor, tint), pic.fontSize * scale);
  }
}

}  // namespace

void DrawWithImGui(const std::vector<DrawItem>& items) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  for (const DrawItem& d : items) {
    if (d.rect.width <= 0 || d.rect.height <= 0) continue;
    if (d.kind == DrawKind::Slider) {
      const ImVec2 p0{d.rect.x, d.rect.y}, p1{d.rect.x + d.rect.width, d.rect.y + d.rect.height};
      if (d.picture) {
        DrawItem track = d;
        track.fillAmount = 1;
        DrawPicture(dl, font, track, *d.picture, d.color);
      }
      else dl->AddRectFilled(p0, p1, ToU32(d.color));
      ImVec2 f0, f1, u0, u1;
      FillPart(d, f0, f1, u0, u1);
      dl->AddRectFilled(f0, f1, ToU32(d.textColor));
      dl->AddRectFilled({d.handle.x, d.handle.y}, {d.handle.x + d.handle.width, d.handle.y + d.handle.height},
                        IM_COL32_WHITE, d.handle.width * 0.25f);
      continue;
    }
    if (d.picture) DrawPicture(dl, font, d, *d.picture, d.color);
    else if (d.kind == DrawKind::Rect && d.color.a > 0)
      dl->AddRectFilled({d.rect.x, d.rect.y}, {d.rect.x + d.rect.width, d.rect.y + d.rect.height}, ToU32(d.color));
    if (!d.text.empty()) DrawText(dl, font, d, d.text, d.textColor, d.fontSize);
  }
}

}  // namespace eng
