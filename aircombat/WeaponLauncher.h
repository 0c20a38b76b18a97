#pragma once
// One gun or missile rack. Shoot() fires a salvo when ammunition and the fire
// interval allow; while it is the selected launcher of its weapon list
// (OnActive) an empty magazine reloads. Projectiles, muzzle flashes and cases
// come from the pool (engine/core/Pool.h) and go back to it.
#include <string>
#include <vector>

#include "aircombat/WeaponBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Content.h"
#include "engine/core/Transform.h"
#include "engine/ui/Picture.h"

class WeaponLauncher : public WeaponBase {
 public:
  bool OnActive = false;
  eng::Asset<eng::Picture> Icon;
  eng::Ref<eng::GameObject> Missile;                  // projectile template
  std::vector<eng::Ref<eng::Transform>> MissileOuter;  // muzzle points, used in turn
  float FireRate = 0.1f;
  float Spread = 1;
  float ForceShoot = 120;
  int NumBullet = 1;
  int Ammo = 30;
  int AmmoMax = 30;
  bool InfinityAmmo = false;
  float ReloadTime = 2;
  float ReloadingProcess = 0;
  bool ShowCrosshair = false;
  eng::Ref<eng::GameObject> Muzzle;
  float MuzzleLifeTime = 0.05f;
  eng::Ref<eng::GameObject> Shell;
  float ShellLifeTime = 1.5f;
  std::vector<eng::Ref<eng::Transform>> ShellOuter;
  int ShellOutForce = 3;
  std::vector<eng::Asset<eng::AudioClip>> SoundGun;
  // Lock-on: when Seeker is set, each salvo is handed the nearest target in
  // front (cosine at least AimDirection, nearer than DistanceLock) as Target.
  bool Seeker = false;
  float AimDirection = 0.8f;
  float DistanceLock = 600;

  void Awake() override;
  void Update() override;  // reloading
  void Shoot();

  bool reloading() const { return reloading_; }

 private:
  eng::GameObject* FindLockTarget() const;
  eng::Transform* MuzzlePoint();

  float lastShot_ = -1e9f;  // the first shot is never held back
  bool reloading_ = false;
  float reloadStart_ = 0;
  int missileTurn_ = 0;
  int shellTurn_ = 0;
};
