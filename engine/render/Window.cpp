/*
 * Ties an SDL window and its GL context to the engine's modules. Open builds the window,
 * AttachRenderer then starts the renderer and hands it a pass that draws the interface through
 * ImGui, and after that a frame loop can call PumpEvents and Present. PumpEvents turns SDL events
 * into input calls, with pointer positions in drawable pixels counted from the bottom left, and
 * pauses the sound while the game is minimised. Impl owns the SDL and ImGui state, and its
 * destructor takes it down in reverse order of dependence.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <map>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/render/InterfaceDraw.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/DrawItem.h"
#include "engine/ui/InterfaceFont.h"
#include "engine/ui/UIModule.h"

namespace eng {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so SDLK_c
// becomes KeyCode::A + 2. This needs both enumerations to keep those runs unbroken and in the same
// order. A key without a mapping gives None, which PumpEvents drops.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    // The phone's back button is the game's Escape.
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    default: return KeyCode::None;
  }
}

// The pad's direction buttons press the arrow keys.
KeyCode PadDirectionKey(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// Pad buttons in the order the game's joystick buttons are numbered.
int PadButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    // The direction buttons end up here too; on -1 PumpEvents goes on to try PadDirectionKey.
    default: return -1;
  }
}

// Number of live Impl objects: Open raises it right after making one, and ~Impl lowers it, so a
// failed Open stays balanced.
int g_sdlUsers = 0;

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Keyed by instance id, which names a pad for as long as it is connected; a device index can
  // shift when another pad comes or goes.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  SDL_Sensor* accel = nullptr;
  bool minimised = false;
  bool fullscreen = false;
  bool imgui = false;
  // True only when AttachRenderer made the ImGui context; one that existed before is left alone at
  // shutdown.
  bool ownImGuiContext = false;
  bool cursorVisible = true;
  bool cursorLocked = false;
  Vector2 lockedMouse{0, 0};  // pointer position the game sees
  // Set once the renderer is attached. The engine can go away first, so the destructor compares
  // this address with the current engine before following it.
  Engine* renderEngine = nullptr;
  // The interface's own drawing of ImGui's lists (null: the library's back end draws them).
  std::unique_ptr<InterfaceDraw> interfaceDraw;

  ~Impl() {
    // The engine may already be gone (it then freed the GL side itself).
    if (renderEngine && Engine::exists() && &Engine::current() == renderEngine)
      if (auto* r = renderEngine->Get<RenderModule>()) {
        // The pass holds raw pointers to the renderer and to interfaceDraw, so it is dropped
        // before either side is shut down.
        r->SetInterfacePass({});
        r->DetachContext();
      }
    // The interface's GL objects are freed while the context still exists; the context and then
    // the window follow further down.
    if (interfaceDraw) interfaceDraw->Shutdown();
    if (imgui) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      if (ownImGuiContext) ImGui::DestroyContext();
    }
    for (auto& [id, p] : pads) SDL_GameControllerClose(p);
    if (accel) SDL_SensorClose(accel);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (--g_sdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  }

  void UpdateScreen() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // A size of zero is ignored, so Screen keeps its last usable size.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
Window::~Window() = default;

// Once impl exists, each early return destroys it, and that closes whatever was opened up to that
// point. A failed video start returns before there is an Impl, so the user count is not touched.
std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& msg) -> std::unique_ptr<Window> {
    if (error) *error = msg;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
  // Pads and sensors are optional.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_InitSubSystem(SDL_INIT_SENSOR);
  auto impl = std::make_unique<Impl>();
  ++g_sdlUsers;

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  // A hidden window is not resizable, and the full-screen wish is ignored for it.
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  if (o.fullscreen && !o.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, o.width), std::max(1, o.height), flags);
  if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // epoxy asks the current context for its version, hence after SDL_GL_MakeCurrent; it reports 3.3
  // as 33.
  if (epoxy_gl_version() < 33) return fail("the OpenGL context is older than 3.3");
  // A hidden window does not wait for the display, so its frames are not held to the refresh rate.
  SDL_GL_SetSwapInterval(o.vsync && !o.hidden ? 1 : 0);
  impl->fullscreen = o.fullscreen && !o.hidden;

  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (auto* p = SDL_GameControllerOpen(i)) impl->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p))] = p;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      // The first accelerometer in the list is the one used; if it fails to open, accel stays null
      // and sensor events are skipped.
      impl->accel = SDL_SensorOpen(i);
      break;
    }
  impl->UpdateScreen();
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}
int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}
bool Window::minimised() const { return impl_->minimised; }
bool Window::fullscreen() const { return impl_->fullscreen; }

void Window::SetFullscreen(bool on) {
  // The flag follows only a switch that SDL accepted, so after a refusal it still tells the real
  // state.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
  impl_->UpdateScreen();
}

// Empties the whole queue even after a close event, then brings the system cursor in line with
// what the input module asks for. Both modules may be absent: window handling still works, and the
// input or sound calls are skipped.
bool Window::PumpEvents(Engine& engine) {
  InputModule* in = engine.Get<InputModule>();
  AudioModule* audio = engine.Get<AudioModule>();
  bool open = true;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  // Mouse events come in window units while the game counts drawable pixels. A window 1280 wide
  // with a drawable of 2560 gives sx = 2; the lower bound of 1 keeps a zero size from dividing by
  // zero.
  const float sx = static_cast<float>(std::max(1, drawableWidth())) / static_cast<float>(std::max(1, winW));
  const float sy = static_cast<float>(std::max(1, drawableHeight())) / static_cast<float>(std::max(1, winH));
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (impl_->imgui) ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      // A phone sends the game to the background instead of minimising it.
      case SDL_APP_WILLENTERBACKGROUND:
        impl_->minimised = true;
        if (audio) audio->SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        impl_->minimised = false;
        if (audio) audio->SetPaused(false);
        impl_->UpdateScreen();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: open = false; break;
          case SDL_WINDOWEVENT_MINIMIZED:
            impl_->minimised = true;
            if (audio) audio->SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            // These events also come for windows that were not minimised, so the sound is resumed
            // only if it was paused for that reason.
            if (impl_->minimised) {
              impl_->minimised = false;
              if (audio) audio->SetPaused(false);
            }
            impl_->UpdateScreen();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: impl_->UpdateScreen(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode k = e.key.keysym.sym;
        // F11 or Alt+Enter toggles once per press, as repeats are excluded, and the press is not
        // passed on to the game.
        if (down && !e.key.repeat &&
            (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
          SetFullscreen(!impl_->fullscreen);
          break;
        }
        // Repeats are dropped, so a held key reaches the game as one press and one release.
        if (e.key.repeat) break;
        if (KeyCode kc = FromSdl(k); kc != KeyCode::None && in) in->KeyEvent(kc, down);
        break;
      }
      case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. They are skipped here and for the buttons,
        // or one finger would count as both a touch and a mouse.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !in) break;
        if (impl_->cursorLocked) {
          // A locked pointer stays put; its motion still reaches the game.
          impl_->lockedMouse += Vector2(static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy);
          in->MouseMove(impl_->lockedMouse.x, impl_->lockedMouse.y);
        } else {
          // With Screen 1600 high and sy = 2, a pointer at y = 100 lands at 1600 - 200 = 1400. The
          // result is kept in lockedMouse, so a later lock carries on from this spot.
          impl_->lockedMouse = {static_cast<float>(e.motion.x) * sx,
                                static_cast<float>(Screen::height()) - static_cast<float>(e.motion.y) * sy};
          in->MouseMove(impl_->lockedMouse.x, impl_->lockedMouse.y);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || !in) break;
        // SDL numbers the buttons left, middle, right; the game takes left 0, right 1, middle 2.
        // Others give -1 and are ignored.
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) break;
        // The position goes first, so the press is registered where it happened.
        in->MouseMove(static_cast<float>(e.button.x) * sx,
                      static_cast<float>(Screen::height()) - static_cast<float>(e.button.y) * sy);
        in->MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (in) in->MouseWheel(static_cast<float>(e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!in) break;
        const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        // Finger positions come as 0..1 of the window, from the top.
        in->TouchEvent(static_cast<int>(e.tfinger.fingerId), ph, e.tfinger.x * static_cast<float>(Screen::width()),
                       (1.f - e.tfinger.y) * static_cast<float>(Screen::height()));
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // For an added pad `which` is a device index, while for a removed one it is the instance
        // id; the map key is therefore looked up from the opened pad.
        if (SDL_IsGameController(e.cdevice.which))
          if (auto* p = SDL_GameControllerOpen(e.cdevice.which))
            impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p))] = p;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = impl_->pads.find(e.cdevice.which); it != impl_->pads.end()) {
          SDL_GameControllerClose(it->second);
          impl_->pads.erase(it);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        // The raw axis runs from -32768 to 32767, so full left would give slightly less than -1;
        // the clamp makes it exactly -1. Axes from kPadAxes upwards are dropped.
        if (in && e.caxis.axis < kPadAxes) in->PadAxis(e.caxis.axis, std::max(-1.f, e.caxis.value / 32767.f));
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (int b = PadButtonIndex(e.cbutton.button); b >= 0 && in) in->PadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        else if (KeyCode k = PadDirectionKey(e.cbutton.button); k != KeyCode::None && in)
          in->KeyEvent(k, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_SENSORUPDATE:
        if (in && impl_->accel && e.sensor.which == SDL_SensorGetInstanceID(impl_->accel)) {
          // The sensor reports the push against gravity in m/s^2; the game
          // reads the pull of gravity in g.
          const float g = SDL_STANDARD_GRAVITY;
          // Lying flat and still, the sensor reads about +9.8 on z, which becomes -1.
          in->Acceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
        }
        break;
      default: break;
    }
  }
  if (in) {
    // SDL is called only when the wish differs from what was last applied, not on each pump.
    if (in->cursorVisible != impl_->cursorVisible) {
      impl_->cursorVisible = in->cursorVisible;
      SDL_ShowCursor(in->cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    }
    if (in->cursorLocked != impl_->cursorLocked) {
      impl_->cursorLocked = in->cursorLocked;
      SDL_SetRelativeMouseMode(in->cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
  }
  return open;
}

bool Window::AttachRenderer(Engine& engine) {
  RenderModule* r = InstallRender(engine);
  // Leaving here, renderEngine is still null and ImGui untouched, so the destructor has nothing of
  // the renderer to undo.
  if (!r->AttachContext()) return false;
  impl_->renderEngine = &engine;
  if (!ImGui::GetCurrentContext()) {
    ImGui::CreateContext();
    impl_->ownImGuiContext = true;
  }
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the game
  ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  impl_->imgui = true;
  impl_->interfaceDraw = std::make_unique<InterfaceDraw>();
  // If its setup fails the pointer goes back to null, and the pass below lets ImGui's own back end
  // draw instead.
  if (!impl_->interfaceDraw->Init()) impl_->interfaceDraw.reset();
  std::string fontError;
  // A missing font is no reason to stop: it is logged and the interface still draws.
  if (!interface_font::Load(engine.content().root(), &fontError))
    Log::Write("window: " + fontError + "; the interface keeps its built-in font", Log::Level::Warning);
  // Runs within each rendered frame. Its captured pointers stay valid because ~Impl clears the
  // pass before interfaceDraw goes.
  r->SetInterfacePass([&engine, r, draw = impl_->interfaceDraw.get()] {
    UIModule* ui = engine.Get<UIModule>();
    if (!ui) return;
    ImGui_ImplOpenGL3_NewFrame();
    // Text sizes first drawn last frame are baked before this one, and the
    // atlas goes up again.
    if (interface_font::Bake()) {
      ImGui_ImplOpenGL3_DestroyFontsTexture();
      ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplSDL2_NewFrame();
    // The interface is laid out in drawable pixels.
    ImGuiIO& io = ImGui::GetIO();
    // ImGui_ImplSDL2_NewFrame has just filled in the size in window units, so this must come after
    // it and before ImGui::NewFrame. The scale of 1 keeps the size from being multiplied again.
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    for (const auto* part : {&ui->retainedItems(), &ui->immediateItems()})
      for (const DrawItem& d : *part)
        if (d.picture && d.picture->hasPixels()) r->TextureOf(*d.picture);
    ui->DrawWithImGui();
    ImGui::Render();
    if (draw) draw->Draw(*ImGui::GetDrawData(), Screen::width(), Screen::height());
    else ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  });
  return true;
}

void Window::Present(Engine& engine) {
  // Framebuffer 0 is the window's own back buffer, and the swap then shows it.
  if (auto* r = engine.Get<RenderModule>()) r->Present(0, drawableWidth(), drawableHeight());
  SDL_GL_SwapWindow(impl_->window);
}

// With a null event SDL leaves the event in the queue, so the next PumpEvents still gets it.
void Window::WaitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

}  // namespace eng
