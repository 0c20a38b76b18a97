// Drone flight: the altitude slider's bands and height guards, pause and
// resume, the rotor model and its blades, the heading follower, keyboard
// flight, the one-off push, and the joystick mover.
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "flight/AddForce.h"
#include "flight/DroneController.h"
#include "flight/JoystickMover.h"
#include "flight/Propeller.h"

namespace {

// The drone starts at height -9, well between the height guards near -2 and -15, so a test that is
// not about the guards does not meet them.
const char* kSliderScene = R"(objects:
  - name: Drone
    position: [0, -9, 0]
  - name: Canvas
    components:
      - type: Canvas
    children:
      - name: Altitude
        components:
          - type: Slider
            minValue: -1
            maxValue: 1
      - name: GamePanel
      - name: PausePanel
      - name: Video0
      - name: Video1
      - name: Joystick
  - name: Flight
    components:
      - type: SliderUpDown
        Controller: /Canvas/Altitude
        Drone: /Drone
        GamePanel: /Canvas/GamePanel
        PausePanel: /Canvas/PausePanel
        videopanel: [/Canvas/Video0, /Canvas/Video1]
        JoyStickControl: /Canvas/Joystick
)";

class AltitudeSlider : public RulesFixture {
 protected:
  void SetUp() override {
    LoadMission(kSliderScene);
    Frame();
  }
  SliderUpDown& flight() { return *Comp<SliderUpDown>("/Flight"); }
  eng::Slider& slider() { return *Comp<eng::Slider>("/Canvas/Altitude"); }
  eng::Transform& drone() { return Obj("/Drone")->transform(); }
  // Presses first, then sets the value: the slider moves the drone while it is held, and one that
  // is not held goes back to 0 in the next frame.
  void Hold(float v) {
    flight().mouseDn();
    slider().SetValue(v);
  }
};

TEST_F(AltitudeSlider, HeldSliderMovesTheDroneAtItsBandSpeed) {
  // Speed does not grow evenly with the slider. Upwards, between 0.3 and 0.6 it is 1 unit a
  // second, between 0.6 and 0.8 it is 0.4, above 0.8 it is 0.08, and the full 1 gives 1.5. The
  // edges 0.3, 0.6 and 0.8 belong to no band and hold the drone still, as do their negatives.
  const struct { float v; float perSecond; } cases[] = {
      {1.f, 1.5f},   {0.9f, 0.08f}, {0.8f, 0.f},  {0.7f, 0.4f},    {0.6f, 0.f},  {0.5f, 1.f},
      {0.31f, 1.f},  {0.3f, 0.f},   {0.1f, 0.f},  {0.f, 0.f},      {-0.3f, 0.f}, {-0.4f, -0.4f},
      {-0.6f, 0.f},  {-0.7f, -1.f}, {-0.8f, 0.f}, {-0.9f, -1.2f},  {-1.f, -1.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    drone().SetPosition({0, -9, 0});
    Hold(c.v);
    Run(1.f);
    EXPECT_NEAR(drone().position().y, -9.f + c.perSecond, 2e-3f);
    EXPECT_FLOAT_EQ(slider().value, c.v) << "a held slider keeps its value";
    EXPECT_FLOAT_EQ(SliderUpDown::SliderValueUpDownWorkig, c.v);
  }
}

TEST_F(AltitudeSlider, BandMovementFollowsTheDronesOwnUpAxis) {
  drone().SetRotation(eng::Euler(0, 0, 30));
  const eng::Vector3 up = drone().up();
  Hold(0.5f);
  Run(1.f);
  // One unit is covered in 1 s, but tilted by 30 degrees the drone gains cos 30, about 0.87, in
  // height; the rest goes sideways.
  const eng::Vector3 moved = drone().position() - eng::Vector3(0, -9, 0);
  EXPECT_NEAR(moved.x, up.x, 2e-3f);
  EXPECT_NEAR(moved.y, up.y, 2e-3f);
  EXPECT_NEAR(moved.z, up.z, 2e-3f);
}

TEST_F(AltitudeSlider, HeightGuardsStepTheDroneBackInside) {
  // A guard steps the height by 0.5. At rest or sinking, the ceiling guard acts at -1.947014 but
  // not yet at -1.98; with the slider up it acts at -2 already and logs its own message. The floor
  // guard acts below -15 unless the slider is down. A frame that trips a guard leaves out the
  // band's movement: -1.9 at 0.5 ends at -2.4, not -2.38.
  const struct { float y; float v; float after; const char* line; } cases[] = {
      {-1.9f, 0.f, -2.4f, "Collision Detection Up"},
      {-1.9f, -1.f, -2.4f, "Collision Detection Up"},
      {-1.947014f, 0.f, -2.447014f, "Collision Detection Up"},
      {-1.9f, 0.5f, -2.4f, "Collision Detection Up 2"},
      {-1.98f, 0.5f, -2.48f, "Collision Detection Up 2"},
      {-2.f, 1.f, -2.5f, "Collision Detection Up 2"},
      {-1.98f, 0.f, -1.98f, nullptr},
      {-1.98f, -0.5f, -1.98f - 0.4f * 0.02f, nullptr},
      {-15.2f, 0.f, -14.7f, "Collision Detection Down"},
      {-15.2f, 0.5f, -14.7f, "Collision Detection Down"},
      // Sinking below the floor guard is not stopped.
      {-15.2f, -0.5f, -15.2f - 0.4f * 0.02f, nullptr},
      {-15.f, 0.f, -15.f, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + " at " + std::to_string(c.v));
    drone().SetPosition({3, c.y, 4});
    Hold(c.v);
    // Pressing the slider logs a line itself, so the capture is emptied after Hold; the frame's
    // whole log is then compared.
    eng::Log::ClearCapture();
    Frame();
    EXPECT_NEAR(drone().position().y, c.after, 1e-4f);
    EXPECT_FLOAT_EQ(drone().position().x, 3.f);
    EXPECT_FLOAT_EQ(drone().position().z, 4.f);
    const std::vector<std::string> expected = c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
    EXPECT_EQ(eng::Log::captured(), expected);
  }
}

TEST_F(AltitudeSlider, ReleasedSliderSpringsBackAndGuardsRest) {
  Hold(0.5f);
  // Letting go does not change the value at once: the next frame samples 0.5 and then sets the
  // slider to 0. The height of -1 stays because the guards act while the slider is held.
  flight().MUSUP();
  drone().SetPosition({0, -1.f, 0});  // above the ceiling guard
  Frame();
  EXPECT_FLOAT_EQ(slider().value, 0.f);
  EXPECT_FLOAT_EQ(SliderUpDown::SliderValueUpDownWorkig, 0.5f) << "sampled before the spring-back";
  EXPECT_FLOAT_EQ(drone().position().y, -1.f);
  EXPECT_FALSE(Logged("Collision Detection Up"));
}

TEST_F(AltitudeSlider, PointerDownAndUpAreLoggedAndHeld) {
  flight().mouseDn();
  EXPECT_TRUE(flight().SliderFlage);
  EXPECT_TRUE(Logged("Mo Dn"));
  flight().MUSUP();
  EXPECT_FALSE(flight().SliderFlage);
}

TEST_F(AltitudeSlider, RoofOrFloorContactCancelsAHeldSlider) {
  Hold(0.9f);
  // Sets the static contact flag by hand. The next frame uses it up: it puts the slider to 0,
  // clears the flag and logs the drone's position, so one contact cancels once.
  JustCheckCollision::CheckDronHight = true;
  eng::Log::ClearCapture();
  Frame();
  EXPECT_FLOAT_EQ(slider().value, 0.f);
  EXPECT_FALSE(JustCheckCollision::CheckDronHight);
  EXPECT_TRUE(flight().SliderFlage) << "still held";
  EXPECT_TRUE(Logged(eng::ToString(drone().position())));
  // Held at 0 now: no movement in the next frame.
  const float y = drone().position().y;
  Frame();
  EXPECT_FLOAT_EQ(drone().position().y, y);
}

TEST_F(AltitudeSlider, PauseAndResume) {
  EXPECT_TRUE(Shown("/Canvas/GamePanel"));
  EXPECT_FALSE(Shown("/Canvas/PausePanel"));
  // The second round shows that resuming restores what another pause needs. Host calls add up over
  // the test, so their count equals the round.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    flight().PauseButton();
    EXPECT_EQ(HostCalls("ChaPing"), round) << "one interstitial per pause";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    for (const char* p : {"GamePanel", "Joystick", "Video0", "Video1"}) EXPECT_FALSE(Shown(std::string("/Canvas/") + p)) << p;
    EXPECT_TRUE(Shown("/Canvas/PausePanel"));
    // Frozen: a held slider moves nothing.
    Hold(1.f);
    const float y = drone().position().y;
    Run(0.2f);
    EXPECT_FLOAT_EQ(drone().position().y, y);
    flight().MUSUP();

    flight().ResumeButton();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    for (const char* p : {"GamePanel", "Joystick", "Video0", "Video1"}) EXPECT_TRUE(Shown(std::string("/Canvas/") + p)) << p;
    EXPECT_FALSE(Shown("/Canvas/PausePanel"));
  }
}

// The rotors sit at the corners of a square around the body, and the two diagonal pairs turn in
// opposite directions. With no gravity and no angular drag, the speeds the tests read come from
// the controller's forces alone. Both lists must name the rotors in the same order, as one index
// stands for the same rotor throughout.
const char* kRotorScene = R"(objects:
  - name: Drone
    components:
      - type: Rigidbody
        useGravity: false
        angularDrag: 0
      - type: DroneController
        m_propellers: [/Drone/R0, /Drone/R1, /Drone/R2, /Drone/R3]
        m_propellerBlades: [/Drone/R0/Blade, /Drone/R1/Blade, /Drone/R2/Blade, /Drone/R3/Blade]
    children:
      - name: R0
        position: [0.5, 0, 0.5]
        children:
          - name: Blade
            components:
              - type: Propeller
      - name: R1
        position: [-0.5, 0, 0.5]
        children:
          - name: Blade
            components:
              - type: Propeller
                counterclockwise: -1
      - name: R2
        position: [-0.5, 0, -0.5]
        children:
          - name: Blade
            components:
              - type: Propeller
      - name: R3
        position: [0.5, 0, -0.5]
        children:
          - name: Blade
            components:
              - type: Propeller
                counterclockwise: -1
)";

class Rotors : public RulesFixture {
 protected:
  void SetUp() override {
    LoadMission(kRotorScene);
    Frame();
  }
  DroneController& rotors() { return *Comp<DroneController>("/Drone"); }
  eng::Rigidbody& body() { return *Comp<eng::Rigidbody>("/Drone"); }
  Propeller& blade(int i) { return *Comp<Propeller>("/Drone/R" + std::to_string(i) + "/Blade"); }
  void Throttles(std::vector<float> t) { rotors().m_throttles = std::move(t); }
};

TEST_F(Rotors, PointerMovementRaisesAndLowersEveryThrottleWithinLimits) {
  // Movement of 0.1 or less, either way, is ignored, and beyond that the direction alone counts:
  // 0.11 raises a throttle as fast as 1 does. The rate is 50 a second, so 1 s covers the whole
  // range from 0 to 50.
  const struct { float axis; float from; float after1s; } cases[] = {
      {1.f, 0.f, 50.f}, {1.f, 40.f, 50.f}, {-1.f, 50.f, 0.f}, {-1.f, 10.f, 0.f},
      {0.1f, 20.f, 20.f}, {-0.1f, 20.f, 20.f}, {0.5f, 0.f, 50.f}, {0.11f, 0.f, 50.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    Throttles({c.from, c.from, c.from, c.from});
    eng::Input::SetVirtualAxis("Mouse Y", c.axis);  // read from the next frame on
    Run(1.f);
    eng::Input::SetVirtualAxis("Mouse Y", 0.f);
    Frame();
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(rotors().m_throttles[i], c.after1s) << i;
      EXPECT_FLOAT_EQ(blade(i).m_propellerThrottle, c.after1s) << i;
    }
  }
}

TEST_F(Rotors, HalfASecondUpIsHalfTheRange) {
  eng::Input::SetVirtualAxis("Mouse Y", 1.f);
  Run(0.5f);
  EXPECT_NEAR(rotors().m_throttles[0], 25.f, 1e-3f);
  EXPECT_NEAR(rotors().ShiftThrottle(49.f, 1.f), 50.f, 1e-6f) << "clamped at the top";
  // A direct call uses the length of the last frame: 0.02 s at 50 a second is a step of 1, so 0.5
  // - 1 is held at 0.
  EXPECT_NEAR(rotors().ShiftThrottle(0.5f, -1.f), 0.f, 1e-6f) << "clamped at the bottom";
  EXPECT_NEAR(rotors().ShiftThrottle(10.f, 1.f), 11.f, 1e-4f) << "one frame of 0.02 s";
}

TEST_F(Rotors, ThrottlesAreLoggedPerRotorEachFrame) {
  Throttles({1.234f, 0.f, 50.f, 7.5f});
  eng::Log::ClearCapture();
  Frame();
  EXPECT_EQ(eng::Log::captured(), (std::vector<std::string>{"1.23", "0.00", "50.00", "7.50"}));
}

TEST_F(Rotors, EqualThrottlesLiftStraightUpAlongTheDronesUpAxis) {
  Throttles({2.5f, 2.5f, 2.5f, 2.5f});  // 10 N on 1 kg
  Run(1.f);
  EXPECT_NEAR(body().velocity.y, 10.f, 0.3f);
  EXPECT_NEAR(body().velocity.x, 0.f, 1e-3f);
  EXPECT_NEAR(body().velocity.z, 0.f, 1e-3f);
  EXPECT_NEAR(glm::length(body().angularVelocity), 0.f, 1e-3f);
}

TEST_F(Rotors, UnequalThrottlesTiltTheDrone) {
  // R0 and R3 lift at x = 0.5, one in front of the centre and one behind. Their turning effects
  // about x cancel and those about z add up, so the drone rolls without yaw.
  Throttles({5.f, 0.f, 0.f, 5.f});  // both +x rotors
  Run(0.5f);
  EXPECT_GT(body().velocity.y, 0.f);
  EXPECT_GT(std::fabs(body().angularVelocity.z), 0.1f) << "turns about the forward axis";
  EXPECT_NEAR(body().angularVelocity.y, 0.f, 1e-3f);
  EXPECT_GT(eng::Angle(Obj("/Drone")->transform().up(), eng::vec3::up), 1.f);
}

TEST_F(Rotors, SidewaysPointerMovementYawsAboutTheWorldVertical) {
  eng::Input::SetVirtualAxis("Mouse X", 0.2f);
  Frame();
  Run(0.2f);
  EXPECT_GT(std::fabs(body().angularVelocity.y), 0.5f);
  EXPECT_NEAR(body().angularVelocity.x, 0.f, 1e-3f);
  EXPECT_NEAR(body().angularVelocity.z, 0.f, 1e-3f);
  const float spin = body().angularVelocity.y;
  eng::Input::SetVirtualAxis("Mouse X", -0.2f);
  // No angular drag slows the spin, so the opposite push must last longer than the first 0.22 s to
  // stop it and turn it round.
  Run(0.6f);
  EXPECT_LT(body().angularVelocity.y * spin, 0.f) << "the other way round";
}

TEST_F(Rotors, BladesSpinWithTheirThrottleAndDirection) {
  Throttles({0.9f, 0.9f, 0.f, 0.f});
  eng::Transform& b0 = Obj("/Drone/R0/Blade")->transform();
  eng::Transform& b1 = Obj("/Drone/R1/Blade")->transform();
  eng::Transform& b2 = Obj("/Drone/R2/Blade")->transform();
  // Hold the body still so only the blades turn.
  body().isKinematic = true;
  Frame();
  // Sampled once the blades hold their throttles, so the second that follows is a full one. R1's
  // blade has counterclockwise -1 and turns the other way; R2's has no throttle and stays put.
  const eng::Vector3 f0 = b0.forward(), f1 = b1.forward(), p0 = b0.position();
  Run(1.f);  // 0.9 × 100 degrees per second
  EXPECT_NEAR(eng::SignedAngle(f0, b0.forward(), b0.up()), 90.f, 0.5f);
  EXPECT_NEAR(eng::SignedAngle(f1, b1.forward(), b1.up()), -90.f, 0.5f);
  EXPECT_NEAR(eng::Angle(b2.forward(), eng::vec3::forward), 0.f, 1e-3f);
  EXPECT_NEAR(glm::length(b0.position() - p0), 0.f, 1e-4f) << "spins in place";
}

// A blade turns in its own frame; the turn it stands for is the one about its
// world up axis through its position. Under a tilted, turning drone the two
// agree frame after frame, a long run's rounding included.
TEST_F(Rotors, BladesTurnAsAboutTheirWorldUpAxis) {
  Throttles({0.9f, 0.9f, 0.3f, 0.f});
  body().isKinematic = true;
  Frame();  // the blades take their throttles
  eng::Transform& drone = Obj("/Drone")->transform();
  drone.SetRotation(eng::Euler(25, 40, -15));
  std::vector<eng::Transform*> blades, twins;
  for (int i = 0; i < 4; ++i) {
    eng::Transform& b = Obj("/Drone/R" + std::to_string(i) + "/Blade")->transform();
    b.SetLocalRotation(eng::Euler(0, 20.f * static_cast<float>(i), 0));
    // The twin hangs from the same rotor with the same starting turn as the blade, so the drone's
    // own turns carry both alike and a difference can come only from the way they spin.
    eng::GameObject* twin = engine->world().CreateObject("Twin", b.parent());
    twin->transform().SetLocalRotation(b.localRotation());
    blades.push_back(&b);
    twins.push_back(&twin->transform());
  }
  for (int f = 0; f < 3000; ++f) {
    Frame();
    for (int i = 0; i < 4; ++i) {
      eng::Transform& t = *twins[i];
      // The amount the blade took in this frame: for R0, 1 × 0.02 × 0.9 × 100 = 1.8 degrees, or 15
      // full turns over 3000 frames. It is worked out after Frame() so that both use the same
      // frame time.
      const float degrees = blade(i).counterclockwise * eng::Time::deltaTime() * blade(i).m_propellerThrottle *
                            Propeller::c_propellerMultiplier;
      t.RotateAround(t.position(), t.up(), degrees);
    }
    if (f % 100 == 0) drone.Rotate(eng::vec3::up, 7.f, eng::Space::World);
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::fabs(glm::dot(blades[i]->rotation(), twins[i]->rotation())), 1.f - 1e-6f);
    EXPECT_NEAR(eng::Angle(blades[i]->forward(), twins[i]->forward()), 0.f, 0.05f);
    EXPECT_NEAR(glm::length(blades[i]->position() - twins[i]->position()), 0.f, 1e-5f);
  }
}

TEST_F(Rotors, NoBodyNoEffect) {
  std::string scene = kRotorScene;
  // Must match the rotor scene's text to the space. If it is not found, erase gets npos and throws
  // std::out_of_range.
  const std::string body = "      - type: Rigidbody\n        useGravity: false\n        angularDrag: 0\n";
  scene.erase(scene.find(body), body.size());
  LoadMission(scene);
  eng::Input::SetVirtualAxis("Mouse Y", 1.f);
  eng::Input::SetVirtualAxis("Mouse X", 1.f);
  Run(0.5f);
  // Without a body the controller leaves even its throttles alone, though the pointer axis is at
  // full.
  EXPECT_FLOAT_EQ(rotors().m_throttles[0], 0.f);
  EXPECT_FLOAT_EQ(blade(0).m_propellerThrottle, 0.f);
  EXPECT_TRUE(engine->errors().empty());
}

// Independent set-ups share one scene. Gravity is off for the pushed bodies, so their velocity is
// the push alone; NoBody has the push but nothing to apply it to.
const char* kSmallScene = R"(objects:
  - name: Drone
    position: [1, 2, 3]
    rotation: [20, 70, 10]
  - name: Base
    components:
      - type: DroneBase
        drone: /Drone
  - name: Keyboard
    components:
      - type: BasicController
  - name: Pushed
    position: [0, 50, 0]
    components:
      - type: Rigidbody
        mass: 2
        useGravity: false
      - type: AddForce
        Force: [4, 0, 0]
        TurqueForce: [0, 0, 0]
  - name: RandomPushed
    position: [0, 80, 0]
    components:
      - type: Rigidbody
        useGravity: false
      - type: AddForce
        Force: [3, -3, 0]
        RandomForce: true
        TurqueForce: [2, 0, -5]
        RandomTurque: true
  - name: NoBody
    components:
      - type: AddForce
        Force: [1, 1, 1]
)";

class SmallFlight : public RulesFixture {
 protected:
  void SetUp() override { LoadMission(kSmallScene); }
};

TEST_F(SmallFlight, BaseFollowsPositionAndHeadingOnly) {
  Frame();
  eng::Transform& base = Obj("/Base")->transform();
  const eng::Transform& drone = Obj("/Drone")->transform();
  EXPECT_NEAR(glm::length(base.position() - drone.position()), 0.f, 1e-5f);
  const eng::Vector3 e = base.eulerAngles();
  EXPECT_NEAR(e.x, 0.f, 1e-3f);
  EXPECT_NEAR(e.y, drone.eulerAngles().y, 1e-3f);
  EXPECT_NEAR(e.z, 0.f, 1e-3f);
  Obj("/Drone")->transform().SetRotation(eng::Euler(-30, 200, 45));
  Frame();
  // Compares rotations rather than angles, because one turn can be written as different Euler
  // angles, such as -30 and 330.
  EXPECT_NEAR(eng::Angle(base.rotation(), eng::Euler(0, drone.eulerAngles().y, 0)), 0.f, 0.05f);
}

TEST_F(SmallFlight, KeyboardMovesOneUnitPerFramePerKey) {
  using K = eng::KeyCode;
  const struct { std::vector<K> keys; eng::Vector3 perFrame; } cases[] = {
      {{K::W}, {0, 0, 1}},  {{K::A}, {1, 0, 0}},  {{K::S}, {0, 0, -1}},        {{K::D}, {-1, 0, 0}},
      {{K::Q}, {0, 1, 0}},  {{K::E}, {0, -1, 0}}, {{K::W, K::Q}, {0, 1, 1}},  {{K::A, K::D}, {0, 0, 0}},
  };
  eng::Transform& t = Obj("/Keyboard")->transform();
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::ToString(c.perFrame));
    for (K k : c.keys) input().KeyEvent(k, true);
    Frame();
    // The first frame with the keys down is not measured. The two that are differ in length, 0.01
    // s and 0.05 s, and must still add up to two whole steps.
    const eng::Vector3 start = t.position();
    Frame(0.01f);
    Frame(0.05f);  // not scaled by frame time
    EXPECT_NEAR(glm::length(t.position() - (start + c.perFrame * 2.f)), 0.f, 1e-5f);
    for (K k : c.keys) input().KeyEvent(k, false);
    Frame();
  }
}

TEST_F(SmallFlight, PushIsGivenOnceAtStart) {
  Frame();
  eng::Rigidbody& body = *Comp<eng::Rigidbody>("/Pushed");
  // 4 N on 2 kg for one step of 0.02 s.
  EXPECT_NEAR(body.velocity.x, 0.04f, 1e-4f);
  Run(0.5f);
  // A push repeated in each frame would have reached about 1 by now.
  EXPECT_NEAR(body.velocity.x, 0.04f, 1e-4f);
  EXPECT_TRUE(engine->errors().empty()) << "an object without a body is left alone";
}

TEST_F(SmallFlight, RandomPushStaysWithinTheStoredComponents) {
  Frame();
  AddForce& push = *Comp<AddForce>("/RandomPushed");
  // A component is drawn between minus and plus its stored size, so a stored 0 stays exactly 0.
  // The drawn value is written back to the field, which lets the test compare it with the speed:
  // on 1 kg, one step gives Force × 0.02.
  EXPECT_NE(push.Force, eng::Vector3(3, -3, 0)) << "replaced by its randomised value";
  EXPECT_LE(std::fabs(push.Force.x), 3.f);
  EXPECT_LE(std::fabs(push.Force.y), 3.f);
  EXPECT_EQ(push.Force.z, 0.f);
  EXPECT_LE(std::fabs(push.TurqueForce.x), 2.f);
  EXPECT_EQ(push.TurqueForce.y, 0.f);
  EXPECT_LE(std::fabs(push.TurqueForce.z), 5.f);
  EXPECT_NE(push.TurqueForce, eng::Vector3(2, 0, -5));
  eng::Rigidbody& body = *Comp<eng::Rigidbody>("/RandomPushed");
  EXPECT_NEAR(body.velocity.x, push.Force.x * 0.02f, 1e-4f);
  EXPECT_NEAR(body.velocity.y, push.Force.y * 0.02f, 1e-4f);
}

TEST(JoystickMoverMath, LevelTravelRelativeToTheHeading) {
  // The forward direction is flattened and brought back to length 1, so a camera tilted down still
  // gives 0.5 for half a stick, not 0.4. Looking straight down leaves no heading, and +z is used.
  // A full diagonal is held to length 1, about 0.707 on both axes.
  const struct { eng::Vector3 forward; float h, v; eng::Vector3 move; } cases[] = {
      {{0, 0, 1}, 0, 1, {0, 0, 1}},
      {{0, 0, 1}, 1, 0, {1, 0, 0}},
      {{0, 0, 1}, -1, 0, {-1, 0, 0}},
      {{1, 0, 0}, 0, 1, {1, 0, 0}},
      {{1, 0, 0}, 1, 0, {0, 0, -1}},
      // A camera looking down at the drone still flies it level.
      {{0, -0.6f, 0.8f}, 0, 0.5f, {0, 0, 0.5f}},
      {{0, -1, 0}, 0, 1, {0, 0, 1}},
      {{0, 0, 1}, 1, 1, {0.70710678f, 0, 0.70710678f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::ToString(c.forward) + " " + std::to_string(c.h) + "," + std::to_string(c.v));
    const eng::Vector3 m = JoystickMover::LevelMove(c.forward, c.h, c.v);
    EXPECT_NEAR(glm::length(m - c.move), 0.f, 1e-5f) << eng::ToString(m);
  }
}

// The drone's mover names no target and no heading, so it moves its own object by the main camera.
// Other names both, and moves Drone2 along Heading, which faces -z.
const char* kMoverScene = R"(objects:
  - name: Main Camera
    tag: MainCamera
    rotation: [30, 90, 0]
    components:
      - type: Camera
  - name: Heading
    rotation: [0, 180, 0]
  - name: Drone
    position: [0, -9, 0]
    components:
      - type: JoystickMover
        speed: 3
  - name: Other
    components:
      - type: JoystickMover
        target: /Drone2
        heading: /Heading
        speed: 1
  - name: Drone2
)";

class Joystick : public RulesFixture {};

TEST_F(Joystick, CarriesTheDroneAlongTheCameraHeading) {
  LoadMission(kMoverScene);
  Frame();
  eng::Input::SetVirtualAxis("Vertical", 1.f);
  Run(1.f);
  eng::Input::SetVirtualAxis("Vertical", 0.f);
  Frame();
  const eng::Vector3 p = Obj("/Drone")->transform().position();
  // 3 units a second for 1 s. The camera also looks 30 degrees down, which must not shorten the
  // move to 3 × cos 30, about 2.6.
  EXPECT_NEAR(p.x, 3.f, 0.01f) << "the camera faces +x";
  EXPECT_NEAR(p.y, -9.f, 1e-5f) << "altitude is the slider's";
  EXPECT_NEAR(p.z, 0.f, 0.01f);
  // A mover with its own heading and target.
  const eng::Vector3 q = Obj("/Drone2")->transform().position();
  EXPECT_NEAR(q.z, -1.f, 0.01f);
  EXPECT_NEAR(q.x, 0.f, 0.01f);
  EXPECT_EQ(Obj("/Other")->transform().position(), eng::Vector3(0, 0, 0));

  // Paused: no travel.
  eng::Time::SetTimeScale(0.f);
  eng::Input::SetVirtualAxis("Horizontal", 1.f);
  Run(0.5f);
  // Sideways is along z when the camera faces +x, so travel during the pause, 3 × 0.5 = 1.5 units,
  // would show here.
  EXPECT_NEAR(Obj("/Drone")->transform().position().z, 0.f, 0.01f);
}

}  // namespace
