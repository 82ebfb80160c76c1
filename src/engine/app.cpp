#include "engine/app.h"

#include "engine/link_rules.h"
#include "engine/log.h"

namespace engine {

namespace {
App* g_instance = nullptr;  // the engine instance; one App lives per process at a time
}

App::App(AppConfig config, Backends backends)
    : m_config(std::move(config)),
      m_backends(backends),
      m_world(this),
      m_resources(m_config.contentDir, m_config.manifestPath),
      m_files(m_config.dataDir),
      m_scenes(*this) {
  if (!g_instance) g_instance = this;
  // Taken at start, so a copy of the game started while another runs on the same folder knows from
  // its first frame that it must not save.
  m_files.Claim();
  if (m_backends.renderer) {
    m_backends.renderer->SetResources(&m_resources);
    m_world.SetScreenSize(m_backends.renderer->ScreenSize());
  }
  m_input.Attach(m_world);
  m_scenes.ReadBuildOrder();
}

App::~App() {
  m_world.Clear();
  m_input.Detach(m_world);
  m_drawList.Clear();
  if (m_backends.renderer) m_backends.renderer->SetResources(nullptr);
  if (g_instance == this) g_instance = nullptr;
}

App* App::Instance() {
  return g_instance;
}

const std::string& App::Option(std::string_view name) const {
  static const std::string kNone;
  const auto it = m_config.options.find(name);
  return it == m_config.options.end() ? kNone : it->second;
}

bool App::OpenLink(std::string_view url) {
  // Checked before anything else, and before the link is ever written out whole: a link from the
  // network may be megabytes long or hold characters that rewrite the log line it appears in.
  if (!IsCleanLink(url)) {
    Log::Warning("link refused (longer than " + std::to_string(kMaxLinkLength) +
                 " bytes, or holding spaces, control or text direction characters): " + LinkForLog(url));
    return false;
  }
  std::string link(url);
  std::string document;
  if (IsDocumentLink(url)) {
    document = ShippedDocumentPath(m_config.contentDir, url);
    if (document.empty()) {
      Log::Warning("link refused: " + LinkForLog(url) + " names no shipped document");
      return false;
    }
  } else if (!IsWebOrStoreLink(url)) {
    Log::Warning("link refused (only http, https, market and shipped document links open): " +
                 LinkForLog(url));
    return false;
  }
  if (!m_backends.links) {
    Log::Warning("no link opener: refused " + LinkForLog(url));
    return false;
  }
  if (!m_linkGate) {
    Log::Warning("no grown-ups' gate: refused " + LinkForLog(url));
    return false;
  }
  // The opener is the application's own for its whole life, and the gate that calls back lives in
  // the application's world, so both are there when the gate is passed.
  LinkOpener* opener = m_backends.links;
  return m_linkGate->AskGrownUp([opener, link = std::move(link), document = std::move(document)] {
    if (document.empty())
      opener->OpenLink(link);
    else
      opener->OpenDocument(document);
  });
}

std::unique_ptr<HttpRequest> App::HttpGet(std::string_view url, size_t maxBytes) {
  if (!m_backends.http)
    return std::make_unique<FailedHttpRequest>(HttpFailure::Connection, "no network client");
  return m_backends.http->Get(url, maxBytes);
}

bool App::RunFrame() {
  m_dt = m_backends.clock ? m_backends.clock->NextFrameDelta() : 1.0f / 60.0f;
  m_frame.pointers.clear();
  m_frame.keys.clear();
  m_frame.quitRequested = false;
  m_frame.closeRequested = false;
  m_frame.focusLost = false;
  m_frame.enteredBackground = false;
  m_frame.enteredForeground = false;
  if (m_backends.input) m_backends.input->Poll(m_frame);
  if (m_backends.renderer) {
    m_world.SetScreenSize(m_backends.renderer->ScreenSize());
    m_pixelsPerMm = PixelsPerMillimetre(m_world.screenSize(), m_backends.renderer->DisplayDpi());
    m_input.SetMinimumTouchSize(m_config.minimumTouchMm * m_pixelsPerMm);
  }
  if (m_kiosk) FollowKioskInput();
  if (m_frame.quitRequested || m_frame.closeRequested) m_quit = true;
  FollowLifecycle();

  m_input.Process(m_world, m_frame);
  m_world.Update(m_dt);
  if (m_backends.audio) m_backends.audio->Advance(m_dt);
  if (m_backends.http) m_backends.http->Poll();
  m_world.FlushDestroyed();
  // A game that is ending does not build the scene it was about to go to.
  if (m_scenes.HasPendingLoad() && !m_quit) m_scenes.PerformPendingLoad();
  if (m_backends.renderer) {
    m_drawBuilder.Build(m_world, &m_resources, m_backends.renderer->textMetrics(), m_drawList);
    m_backends.renderer->Render(m_drawList);
  }

  m_time += m_dt;
  ++m_frames;
  if (m_quit) End();
  return !m_quit;
}

void App::FollowKioskInput() {
  if (m_frame.closeRequested) {
    // The close button becomes a press of the back key, which each scene already answers by going
    // towards the menu.
    m_frame.closeRequested = false;
    m_frame.keys.push_back({Key::Back, true});
    m_frame.keys.push_back({Key::Back, false});
    Log::Info("kiosk: the window's close button goes back instead of quitting");
  }
  if (m_kioskExit.Feed(m_frame, m_world.screenSize(), m_dt)) {
    // The hold only opens the way out: quitting is for a grown-up, who passes the gate.
    if (m_linkGate) {
      Log::Info("kiosk: the top left corner was held for 3 s: asking a grown-up");
      m_linkGate->AskGrownUp([this] {
        Log::Info("kiosk: a grown-up passed the gate: quitting");
        m_quit = true;
      });
    } else {
      Log::Info("kiosk: the top left corner was held for 3 s: quitting");
      m_frame.quitRequested = true;
    }
  }
}

void App::FollowLifecycle() {
  if (m_frame.enteredForeground && m_inBackground) {
    m_inBackground = false;
    if (m_backends.audio) m_backends.audio->SetPaused(false);
    Log::Info("back from the background: sound goes on");
  }
  if (m_frame.enteredBackground && !m_inBackground) {
    m_inBackground = true;
    if (m_backends.audio) m_backends.audio->SetPaused(true);
    Log::Info("going to the background: sound paused");
  }
  // A quit saves anyway (End), so only a game that goes on saves here.
  if ((m_frame.focusLost || m_frame.enteredBackground) && !m_quit) m_suspended.Emit();
}

void App::End() {
  if (m_ended) return;
  m_ended = true;
  m_quit = true;
  m_runEnded.Emit();
}

int App::Run(int maxFrames) {
  int frames = 0;
  while (!m_quit && (maxFrames < 0 || frames < maxFrames)) {
    RunFrame();
    ++frames;
  }
  if (m_quit) End();  // a quit asked for between frames ends the run as one asked for in a frame
  return frames;
}

}  // namespace engine
