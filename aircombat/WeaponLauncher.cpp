/*
 * Fires salvos from pooled objects and refills the magazine over time. Shoot checks ammunition and
 * interval, takes the next muzzle point, then spawns flash, projectiles and case and plays a
 * sound. Update does the reloading and runs only while OnActive is set, a flag Shoot itself does
 * not look at. The two meet in Ammo: an empty magazine blocks Shoot until Update has refilled it,
 * unless ammunition is infinite.
 */
#include "aircombat/WeaponLauncher.h"

#include "aircombat/DamageBase.h"
#include "aircombat/DamageManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(WeaponLauncher) {
  t.base<WeaponBase>();
  t.field("OnActive", &WeaponLauncher::OnActive);
  t.field("Icon", &WeaponLauncher::Icon);
  t.field("Missile", &WeaponLauncher::Missile).required();
  t.field("MissileOuter", &WeaponLauncher::MissileOuter).allSet();
  t.field("FireRate", &WeaponLauncher::FireRate);
  t.field("Spread", &WeaponLauncher::Spread);
  t.field("ForceShoot", &WeaponLauncher::ForceShoot);
  t.field("NumBullet", &WeaponLauncher::NumBullet);
  t.field("Ammo", &WeaponLauncher::Ammo);
  t.field("AmmoMax", &WeaponLauncher::AmmoMax);
  t.field("InfinityAmmo", &WeaponLauncher::InfinityAmmo);
  t.field("ReloadTime", &WeaponLauncher::ReloadTime);
  t.field("ReloadingProcess", &WeaponLauncher::ReloadingProcess);
  t.field("ShowCrosshair", &WeaponLauncher::ShowCrosshair);
  t.field("Muzzle", &WeaponLauncher::Muzzle);
  t.field("MuzzleLifeTime", &WeaponLauncher::MuzzleLifeTime);
  t.field("Shell", &WeaponLauncher::Shell);
  t.field("ShellLifeTime", &WeaponLauncher::ShellLifeTime);
  t.field("ShellOuter", &WeaponLauncher::ShellOuter).allSet();
  t.field("ShellOutForce", &WeaponLauncher::ShellOutForce);
  t.field("SoundGun", &WeaponLauncher::SoundGun);
  t.field("Seeker", &WeaponLauncher::Seeker);
  t.field("AimDirection", &WeaponLauncher::AimDirection);
  t.field("DistanceLock", &WeaponLauncher::DistanceLock);
  t.method("Shoot", &WeaponLauncher::Shoot);
}

void WeaponLauncher::Awake() {
  // The aircraft that fires: the body this launcher rides on, else its root.
  if (!Owner) {
    // An owner set beforehand is kept. Lock-on skips this object, and projectiles take their
    // starting velocity from its body.
    auto* body = gameObject().GetComponentInParent<eng::Rigidbody>();
    Owner = eng::Ref<eng::GameObject>(body ? &body->gameObject() : &transform().root()->gameObject());
  }
}

void WeaponLauncher::Update() {
  if (!OnActive) return;
  const float now = eng::Time::time();
  if (reloading_) {
    // Runs from 1 down to 0: with ReloadTime 2, half a second in gives 1.5 / 2 = 0.75. The test
    // avoids dividing by a zero time.
    ReloadingProcess = ReloadTime > 0 ? (reloadStart_ + ReloadTime - now) / ReloadTime : 0.f;
    if (now >= reloadStart_ + ReloadTime) {
      reloading_ = false;
      ReloadingProcess = 0;
      Ammo = AmmoMax;
    }
  } else if (Ammo < 1) {
    reloading_ = true;
    // A start time rather than a countdown, so time spent deselected counts, and an overdue reload
    // completes on the first update after the launcher is selected again.
    reloadStart_ = now;
    ReloadingProcess = 1;
  }
}

// Each call moves the turn on, so Shoot calls it once per salvo; three points give 0, 1, 2, 0. An
// empty entry uses up its turn and the launcher's own transform stands in.
eng::Transform* WeaponLauncher::MuzzlePoint() {
  if (MissileOuter.empty()) return &transform();
  const int i = missileTurn_ % static_cast<int>(MissileOuter.size());
  missileTurn_ = (i + 1) % static_cast<int>(MissileOuter.size());
  eng::Transform* p = MissileOuter[i].get();
  return p ? p : &transform();
}

eng::GameObject* WeaponLauncher::FindLockTarget() const {
  const eng::Vector3 pos = transform().position(), fwd = transform().forward();
  eng::GameObject* best = nullptr;
  // Starting at the lock range lets one comparison test both range and nearness: with 600, a
  // target at 500 is taken, then one at 300 replaces it, while one at exactly 600 is refused.
  float bestDist = DistanceLock;
  for (DamageManager* dm : DamageManager::Live()) {
    eng::GameObject& go = dm->gameObject();
    if (&go == Owner.get() || !IsTarget(go)) continue;
    const eng::Vector3 d = go.transform().position() - pos;
    const float dist = glm::length(d);
    // The zero distance test must come before the division. The default cosine of 0.8 accepts
    // targets up to about 37 degrees off the nose.
    if (dist >= bestDist || dist <= 0.f || glm::dot(d / dist, fwd) < AimDirection) continue;
    best = &go, bestDist = dist;
  }
  return best;
}

void WeaponLauncher::Shoot() {
  // Tops the magazine up to one round on every call, so infinite ammunition never waits for a
  // reload.
  if (InfinityAmmo) Ammo = 1;
  else if (Ammo < 1) return;
  const float now = eng::Time::time();
  if (now <= lastShot_ + FireRate) return;
  // Stamped at the start of the shot and raised by FireRate at its end:
  // shots are two intervals apart.
  lastShot_ = now;
  // A salvo costs one round whatever NumBullet is.
  Ammo -= 1;

  eng::ObjectPool& pool = eng::Pool();
  eng::Transform* muzzle = MuzzlePoint();
  const eng::Vector3 at = muzzle->position();
  const eng::Quaternion turn = muzzle->rotation();
  if (eng::GameObject* flash = Muzzle.get()) {
    // Parented to the muzzle, so the flash travels with the aircraft for its short life.
    eng::GameObject* f = pool.Spawn(*flash, at, turn, muzzle);
    pool.Despawn(f, MuzzleLifeTime);
  }

  if (eng::GameObject* tmpl = Missile.get()) {
    // Chosen once, so the whole salvo shares a target. A seeker that finds nothing hands on null
    // and does not fall back to Target.
    eng::GameObject* target = Seeker ? FindLockTarget() : Target.get();
    eng::Rigidbody* ownerBody = Owner ? Owner->GetComponent<eng::Rigidbody>() : nullptr;
    const eng::Vector3 fwd = transform().forward();
    for (int n = 0; n < NumBullet; ++n) {
      const eng::Vector3 spread{eng::Random::Range(-Spread, Spread), eng::Random::Range(-Spread, Spread),
                                eng::Random::Range(-Spread, Spread)};
      // Aim follows the launcher's forward axis, not the muzzle's, which supplies only the
      // position. Spread 1 shifts each axis by at most 0.01, which is under one degree.
      const eng::Vector3 dir = eng::SafeNormalize(fwd + spread / 100.f);
      eng::GameObject* p = pool.Spawn(*tmpl, at, eng::LookRotation(dir));
      if (auto* dmg = p->GetComponent<DamageBase>()) dmg->Owner = Owner, dmg->TargetTag = TargetTag;
      // Guidance is a component apart from the damage one, so it needs its own copy. The target is
      // written even when null, so a reused projectile does not chase an earlier one.
      if (auto* wpn = p->GetComponent<WeaponBase>())
        wpn->Owner = Owner, wpn->Target = eng::Ref<eng::GameObject>(target), wpn->TargetTag = TargetTag;
      if (PhysicsProjectile)
        if (auto* body = p->GetComponent<eng::Rigidbody>()) {
          // A speed, not a force: the push does not depend on the step length.
          body->velocity = ownerBody ? ownerBody->velocity : eng::Vector3{0, 0, 0};
          // Added to the owner's velocity: at speed 50 and ForceShoot 120, a shot straight ahead
          // leaves at 170, whatever its mass.
          body->AddForce(dir * ForceShoot, eng::ForceMode::VelocityChange);
        }
    }
  }

  if (eng::GameObject* shell = Shell.get()) {
    eng::Transform* point = &transform();
    if (!ShellOuter.empty()) {
      // Has its own counter, since the case points and muzzle points may differ in number.
      const int i = shellTurn_ % static_cast<int>(ShellOuter.size());
      shellTurn_ = (i + 1) % static_cast<int>(ShellOuter.size());
      if (ShellOuter[i]) point = ShellOuter[i].get();
    }
    eng::GameObject* s = pool.Spawn(*shell, point->position(), point->rotation());
    if (auto* body = s->GetComponent<eng::Rigidbody>()) {
      // Clears any speed left from an earlier use; unlike projectiles, cases do not take on the
      // aircraft's velocity.
      body->velocity = {0, 0, 0};
      body->AddForce(point->forward() * static_cast<float>(ShellOutForce), eng::ForceMode::VelocityChange);
    }
    pool.Despawn(s, ShellLifeTime);
  }

  if (!SoundGun.empty()) {
    const auto& clip = SoundGun[eng::Random::Range(0, static_cast<int>(SoundGun.size()))];
    if (auto* src = GetComponent<eng::AudioSource>()) src->PlayOneShot(clip);
    else eng::AudioSource::PlayClipAtPoint(clip, transform().position());
  }
  // With FireRate 0.1, a shot at 5.0 stores 5.1, and the next must come later than 5.2.
  lastShot_ += FireRate;
}
