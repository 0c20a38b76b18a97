/*
 * Draws the crosshair and target markers for the current view. Update settles which camera to
 * project through and which view is on; OnGUI reads both results. A tagged object must pass two
 * tests to get a marker: range and angle from the aircraft's nose in OnGUI, then the angle from
 * the camera's axis in DrawTargetLockon.
 */
#include "aircombat/Indicator.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

DH_COMPONENT(Indicator) {
  t.field("TargetTag", &Indicator::TargetTag).atLeast(1);
  t.field("NavTexture", &Indicator::NavTexture).allSet();
  t.field("Crosshair", &Indicator::Crosshair).required();
  t.field("Crosshair_in", &Indicator::Crosshair_in).required();
  t.field("CrosshairOffset", &Indicator::CrosshairOffset);
  t.field("CrosshairOffset_in", &Indicator::CrosshairOffset_in);
  t.field("DistanceSee", &Indicator::DistanceSee);
  t.field("Alpha", &Indicator::Alpha);
  t.field("CockpitCamera", &Indicator::CockpitCamera);
  t.field("PrimaryCameraIndex", &Indicator::PrimaryCameraIndex);
  t.field("Show", &Indicator::Show);
  t.field("Mode", &Indicator::Mode);
  t.field("flight", &Indicator::flight);
  t.field("CurrentCamera", &Indicator::CurrentCamera);
  // Tags and pictures pair up by index, so there may be spare pictures but no tag without one.
  t.needsOwn("a marker picture (NavTexture) for each target tag", [](const eng::GameObject& g) {
    const Indicator* i = g.GetComponent<Indicator>();
    return !i || i->NavTexture.size() >= i->TargetTag.size();
  });
}

void Indicator::Awake() {
  // A list filled in the scene is kept; otherwise the cameras found under this object fill it, and
  // PrimaryCameraIndex counts in that order.
  if (CockpitCamera.empty())
    for (eng::Camera* cam : gameObject().GetComponentsInChildren<eng::Camera>(true))
      CockpitCamera.push_back(eng::Ref<eng::Camera>(cam));
  flight = eng::Ref<FlightSystem>(GetComponent<FlightSystem>());
}

void Indicator::Update() {
  eng::Camera* rendering = eng::Camera::current();
  eng::Camera* cam = CurrentCamera.get();
  // A camera switched off (the chase camera in the cockpit view) projects
  // markers where nothing is seen: take the one that is on.
  if (!cam || !cam->isActiveAndEnabled()) {
    // The main camera comes first, then the first of all cameras, and the rendering one if that
    // list is empty.
    cam = eng::Camera::main();
    if (!cam) {
      const auto all = eng::Camera::allCameras();
      cam = all.empty() ? rendering : all.front();
    }
    CurrentCamera = eng::Ref<eng::Camera>(cam);
  }
  // The rendering camera has the last word, so markers are projected through the view they are
  // drawn over.
  if (rendering && rendering != CurrentCamera.get()) CurrentCamera = eng::Ref<eng::Camera>(rendering);

  // Worked out anew each frame, so a Mode written elsewhere lasts only until the next Update. Just
  // the camera at PrimaryCameraIndex counts as the cockpit; any other leaves the chase crosshair.
  Mode = NavMode::Third;
  for (int i = 0; i < static_cast<int>(CockpitCamera.size()); ++i)
    if (eng::Camera* c = CockpitCamera[i].get(); c && c->isActiveAndEnabled() && i == PrimaryCameraIndex)
      Mode = NavMode::Cockpit;
}

namespace {
// The offset is in pixels from the screen's middle: a picture 64 wide on a 1280 screen starts at
// 640 - 32 = 608 plus offset.x. An unset picture draws nothing.
void DrawCentred(const eng::Asset<eng::Picture>& pic, eng::Vector2 offset) {
  if (!pic) return;
  const int w = pic->width, h = pic->height;
  const int W = eng::Screen::width(), H = eng::Screen::height();
  eng::GUI::DrawTexture(eng::Rect{static_cast<float>(W / 2 - w / 2) + offset.x,
                                  static_cast<float>(H / 2 - h / 2) + offset.y, static_cast<float>(w),
                                  static_cast<float>(h)},
                        pic);
}
}  // namespace

void Indicator::OnGUI() {
  if (!Show) return;
  // The colour stays set for the markers too, so Alpha fades them along with the crosshair.
  eng::GUI::SetColor(eng::Color(1, 1, 1, Alpha));
  switch (Mode) {
    case NavMode::Third: DrawCentred(Crosshair, CrosshairOffset); break;
    case NavMode::Cockpit: DrawCentred(Crosshair_in, CrosshairOffset_in); break;
    case NavMode::None: return;
  }
  const eng::Transform& t = transform();
  const eng::Vector3 pos = t.position(), fwd = t.forward();
  for (int i = 0; i < static_cast<int>(TargetTag.size()); ++i)
    for (eng::GameObject* o : eng::FindGameObjectsWithTag(TargetTag[i])) {
      const eng::Vector3 d = o->transform().position() - pos;
      const float dist = glm::length(d);
      // A distance of 0 is left out before the division below; it also keeps the aircraft from
      // marking itself should it carry a listed tag.
      if (dist <= 0.f || dist >= DistanceSee) continue;
      // The dot product is the cosine off the nose: 80 units ahead and 60 aside gives 80 / 100 =
      // 0.8 and passes, while 60 ahead and 80 aside gives 0.6 and fails.
      if (glm::dot(d / dist, fwd) >= kNoseCone) DrawTargetLockon(*o, i);
    }
}

void Indicator::DrawTargetLockon(const eng::GameObject& o, int i) {
  eng::Camera* cam = CurrentCamera.get();
  if (!cam) return;
  const eng::Vector3 p = o.transform().position();
  const eng::Transform& ct = cam->transform();
  // Cosine 0.5 is 60 degrees off the view axis. The test is needed because a chase camera may look
  // elsewhere than the nose, and a point behind a camera can still project to screen coordinates.
  if (glm::dot(eng::SafeNormalize(p - ct.position()), ct.forward()) <= kViewCone) return;
  if (i >= static_cast<int>(NavTexture.size()) || !NavTexture[i]) return;
  const eng::Picture& pic = *NavTexture[i].get();
  const eng::Vector3 s = cam->WorldToScreenPoint(p);
  const int H = eng::Screen::height();
  // Screen points count y from the bottom, the interface from the top: at height 720, a point at y
  // 500 with a picture 40 tall is drawn from 720 - 500 - 20 = 200.
  eng::GUI::DrawTexture(eng::Rect{s.x - static_cast<float>(pic.width / 2),
                                  static_cast<float>(H) - s.y - static_cast<float>(pic.height / 2),
                                  static_cast<float>(pic.width), static_cast<float>(pic.height)},
                        NavTexture[i]);
}
