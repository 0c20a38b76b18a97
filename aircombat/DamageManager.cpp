/*
 * Takes damage messages for an aircraft and carries out its death: the hit lowers HP, smoke comes
 * on below half, and the last hit announces the killer, leaves a wreck and destroys the object.
 * Enabled receivers also keep themselves in a shared list.
 */
#include "aircombat/DamageManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(DamageManager) {
  t.field("HitSound", &DamageManager::HitSound);
  t.field("Effect", &DamageManager::Effect);
  t.field("OnFireParticle", &DamageManager::OnFireParticle);
  t.field("HP", &DamageManager::HP);
  t.field("HPmax", &DamageManager::HPmax);
  t.field("WreckSpin", &DamageManager::WreckSpin);
  t.field("WreckLifeTime", &DamageManager::WreckLifeTime);
  t.method("ApplyDamage", &DamageManager::ApplyDamage);
}

// A static inside the function is built on first use, so the list exists before any receiver adds
// itself.
std::vector<DamageManager*>& DamageManager::live() {
  static std::vector<DamageManager*> all;
  return all;
}

void DamageManager::OnEnable() { live().push_back(this); }

void DamageManager::OnDisable() { std::erase(live(), this); }

// The starting HP becomes the full value, replacing an HPmax set in the scene.
void DamageManager::Start() { HPmax = HP; }

void DamageManager::ApplyDamage(const DamagePackage& pkg) {
  if (HP >= 0) {
    if (!HitSound.empty()) {
      const auto& clip = HitSound[eng::Random::Range(0, static_cast<int>(HitSound.size()))];
      eng::AudioSource::PlayClipAtPoint(clip, transform().position());
    }
    HP -= pkg.Damage;
  }
  // With 100 HP at the start, smoke begins at 49, not at 50.
  if (eng::GameObject* smoke = OnFireParticle.get())
    if (HP < HPmax * 0.5f && !smoke->activeSelf()) smoke->SetActive(true);
  // Two hits in one step can both find HP below 1 before the aircraft is gone
  // at the end of the frame: the death is announced once.
  if (HP < 1 && !dead_) {
    dead_ = true;
    // Sent before the object is destroyed, so that its listeners can still answer.
    gameObject().SendMessage("OnDead", pkg.Owner.get());
    eng::Transform& t = transform();
    if (eng::GameObject* tmpl = Effect.get()) {
      eng::GameObject* wreck = eng::Instantiate(*tmpl, t.position(), t.rotation());
      eng::Destroy(wreck, WreckLifeTime);
      if (auto* body = wreck->GetComponent<eng::Rigidbody>()) {
        // The wreck takes over the aircraft's speed and so carries on along its path.
        if (auto* own = GetComponent<eng::Rigidbody>()) body->velocity = own->velocity;
        body->angularVelocity = {eng::Random::Range(-WreckSpin, WreckSpin), eng::Random::Range(-WreckSpin, WreckSpin),
                                 eng::Random::Range(-WreckSpin, WreckSpin)};
      }
    }
    eng::Destroy(&gameObject());
  }
}
