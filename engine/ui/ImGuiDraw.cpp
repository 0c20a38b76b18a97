// Turns the interface's draw list into Dear ImGui draw commands.
#include <imgui.h>

#include <cmath>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/ui/DrawItem.h"
#include "engine/ui/InterfaceFont.h"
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

}  // namespace

class ImGuiTextCache {
 public:
  void Begin(ImDrawList* dl, ImFont* font) {
    next_ = 0;
    const ImFontAtlas* atlas = font ? font->ContainerAtlas : nullptr;
    const Fonts now{font, atlas, atlas ? atlas->TexID : ImTextureID{}, atlas ? atlas->TexWidth : 0,
                    atlas ? atlas->TexHeight : 0, dl, interface_font::Generation()};
    // Another font, atlas or draw list: nothing kept is valid.
    if (!(now == fonts_)) {
      entries_.clear();
      fonts_ = now;
    }
  }

  void AddText(ImDrawList* dl, ImFont* font, float size, ImVec2 pos, ImU32 col, const char* b, const char* e,
               float wrap) {
    if ((col & IM_COL32_A_MASK) == 0 || b == e) return;  // as ImGui: nothing drawn
    const std::size_t slot = next_++;
    if (slot == entries_.size()) entries_.emplace_back();
    Entry& en = entries_[slot];
    const ImVec2 clipMin = dl->GetClipRectMin(), clipMax = dl->GetClipRectMax();
    const ImVec4 clip(clipMin.x, clipMin.y, clipMax.x, clipMax.y);
    const std::string_view text(b, static_cast<std::size_t>(e - b));
    // The string first: it is what changes when anything does.
    const bool same = en.text == text && en.size == size && en.pos.x == pos.x && en.pos.y == pos.y && en.col == col &&
                      en.wrap == wrap && en.clip.x == clip.x && en.clip.y == clip.y && en.clip.z == clip.z &&
                      en.clip.w == clip.w;
    if (same && en.valid) {
      Replay(dl, en);
      return;
    }
    if (!same) {
      // New here: drawn, and only remembered. A text that changes every frame
      // (a countdown in hundredths) never pays for keeping its geometry.
      en.valid = false;
      en.size = size;
      en.pos = pos;
      en.col = col;
      en.wrap = wrap;
      en.clip = clip;
      en.text.assign(text);
      dl->AddText(font, size, pos, col, b, e, wrap);
      return;
    }
    // The same as last frame: drawn once more and kept, unless ImGui had to
    // begin a draw command of its own for it.
    const int v0 = dl->VtxBuffer.Size, i0 = dl->IdxBuffer.Size, cmds = dl->CmdBuffer.Size;
    const unsigned offset = cmds > 0 ? dl->CmdBuffer.back().VtxOffset : 0;
    // Indices count from the current command's first vertex.
    const unsigned base = static_cast<unsigned>(v0) - offset;
    dl->AddText(font, size, pos, col, b, e, wrap);
    en.valid = cmds > 0 && dl->CmdBuffer.Size == cmds && dl->CmdBuffer.back().VtxOffset == offset;
    if (!en.valid) return;
    en.vtx.assign(dl->VtxBuffer.Data + v0, dl->VtxBuffer.Data + dl->VtxBuffer.Size);
    en.idx.resize(static_cast<std::size_t>(dl->IdxBuffer.Size - i0));
    for (std::size_t k = 0; k < en.idx.size(); ++k)
      en.idx[k] = static_cast<ImDrawIdx>(dl->IdxBuffer.Data[i0 + static_cast<int>(k)] - base);
  }

 private:
  struct Entry {
    bool valid = false;  // vtx and idx hold its geometry
    float size = 0, wrap = 0;
    ImVec2 pos;
    ImU32 col = 0;
    ImVec4 clip;
    std::string text;
    std::vector<ImDrawVert> vtx;
    std::vector<ImDrawIdx> idx;  // from its first vertex
  };
  struct Fonts {
    const ImFont* font = nullptr;
    const ImFontAtlas* atlas = nullptr;
    ImTextureID tex{};
    int w = 0, h = 0;
    const ImDrawList* list = nullptr;
    unsigned generation = 0;  // of the interface font's bakes
    bool operator==(const Fonts&) const = default;
  };

  static void Replay(ImDrawList* dl, const Entry& en) {
    const int nv = static_cast<int>(en.vtx.size()), ni = static_cast<int>(en.idx.size());
    if (nv == 0) return;  // wholly clipped away last time too
    // Only ImGui's public drawing calls: reserve, then write each vertex and index.
    dl->PrimReserve(ni, nv);
    // After the reserve, which may start a new command: indices count from its first vertex.
    const unsigned base = static_cast<unsigned>(dl->VtxBuffer.Size - nv) - dl->CmdBuffer.back().VtxOffset;
    for (int k = 0; k < ni; ++k) dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + en.idx[static_cast<std::size_t>(k)]));
    for (const ImDrawVert& v : en.vtx) dl->PrimWriteVtx(v.pos, v.uv, v.col);
  }

  std::vector<Entry> entries_;
  std::size_t next_ = 0;
  Fonts fonts_;
};

std::shared_ptr<ImGuiTextCache> MakeImGuiTextCache() { return std::make_shared<ImGuiTextCache>(); }

namespace {

void DrawText(ImDrawList* dl, ImFont* font, ImGuiTextCache* cache, const DrawItem& d, const std::string& text,
              Color color, float size) {
  if (text.empty() || color.a <= 0.f) return;
  // The interface font baked at this very size, when content gives one.
  if (interface_font::Loaded()) font = interface_font::For(size);
  const Rect r = d.TextArea();
  const float wrap = d.wordWrap ? r.width : 0.f;
  const char* b = text.data();
  const char* e = b + text.size();
  const int col = static_cast<int>(d.alignment) % 3, row = static_cast<int>(d.alignment) / 3;
  float x = r.x, y = r.y;
  if (col != 0 || row != 0) {  // top-left text needs no measuring
    const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrap, b, e);
    x += (r.width - ts.x) * (col * 0.5f);
    y += (r.height - ts.y) * (row * 0.5f);
  }
  // Whole pixels keep small text crisp.
  const ImVec2 pos(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
  if (cache) cache->AddText(dl, font, size, pos, ToU32(color), b, e, wrap);
  else dl->AddText(font, size, pos, ToU32(color), b, e, wrap);
}

// A picture with pixels once the renderer has uploaded them; until then (and
// for flat panels) its colour, border and caption.
void DrawPicture(ImDrawList* dl, ImFont* font, ImGuiTextCache* cache, const DrawItem& d, const Picture& pic, Color tint) {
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
    DrawText(dl, font, cache, caption, pic.text, Mul(pic.textColor, tint), pic.fontSize * scale);
  }
}

}  // namespace

void DrawWithImGui(const std::vector<DrawItem>& items, ImGuiTextCache* cache) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  if (cache) cache->Begin(dl, font);
  for (const DrawItem& d : items) {
    if (d.rect.width <= 0 || d.rect.height <= 0) continue;
    if (d.kind == DrawKind::Slider) {
      const ImVec2 p0{d.rect.x, d.rect.y}, p1{d.rect.x + d.rect.width, d.rect.y + d.rect.height};
      if (d.picture) {
        DrawItem track = d;
        track.fillAmount = 1;
        DrawPicture(dl, font, cache, track, *d.picture, d.color);
      }
      else dl->AddRectFilled(p0, p1, ToU32(d.color));
      ImVec2 f0, f1, u0, u1;
      FillPart(d, f0, f1, u0, u1);
      dl->AddRectFilled(f0, f1, ToU32(d.textColor));
      dl->AddRectFilled({d.handle.x, d.handle.y}, {d.handle.x + d.handle.width, d.handle.y + d.handle.height},
                        IM_COL32_WHITE, d.handle.width * 0.25f);
      continue;
    }
    if (d.picture) DrawPicture(dl, font, cache, d, *d.picture, d.color);
    else if (d.kind == DrawKind::Rect && d.color.a > 0)
      dl->AddRectFilled({d.rect.x, d.rect.y}, {d.rect.x + d.rect.width, d.rect.y + d.rect.height}, ToU32(d.color));
    if (!d.text.empty()) DrawText(dl, font, cache, d, d.text, d.textColor, d.fontSize);
  }
}

}  // namespace eng
