/*
 * Each press only moves an index between 0 and 1; the per-frame Update then applies it to the two
 * camera objects, so a switch shows at the next Update.
 */
#include "flight/SwitchingCamera.h"

#include "core/ObjectLists.h"
#include "engine/core/Registry.h"

DH_COMPONENT(SwitchingCamera) {
  t.field("CamInside", &SwitchingCamera::CamInside).length(2).allSet();
  t.field("InsideCam", &SwitchingCamera::InsideCam);
  t.method("SwitchCamInSide", &SwitchingCamera::SwitchCamInSide).bound();
}

void SwitchingCamera::Start() { InsideCam = 0; }

void SwitchingCamera::SwitchCamInSide() {
  ++InsideCam;
  if (InsideCam == 2) InsideCam = 0;
}

void SwitchingCamera::Update() {
  // Any other value leaves both cameras as they are.
  if (InsideCam == 0 || InsideCam == 1) lists::ShowOnly(CamInside, InsideCam, 2);
}
