#include "engine/app.h"

#include "engine/log.h"

namespace engine {

namespace {
App* g_instance = nullptr;  // the engine instance; one App lives per process at a time
}

App::App(AppConfig config, Backends backends)
    : config_(std::move(config)),
      backends_(backends),
      world_(this),
      resources_(config_.contentDir, config_.manifestPath),
      files_(config_.dataDir),
      scenes_(*this) {
  if (!g_instance) g_instance = this;
  // Taken at start, so a copy of the game started while another runs on the same folder knows from
  // its first frame that it must not save.
  files_.Claim();
  if (backends_.renderer) {
    backends_.renderer->SetResources(&resources_);
    world_.SetScreenSize(backends_.renderer->ScreenSize());
  }
  input_.Attach(world_);
  scenes_.ReadBuildOrder();
}

App::~App() {
  world_.Clear();
  input_.Detach(world_);
  drawList_.Clear();
  if (backends_.renderer) backends_.renderer->SetResources(nullptr);
  if (g_instance == this) g_instance = nullptr;
}

App* App::Instance() {
  return g_instance;
}

bool App::OpenLink(std::string_view url) {
  if (!backends_.links) {
    Log::Warning("no link opener: refused " + std::string(url));
    return false;
  }
  return backends_.links->OpenLink(url);
}

bool App::RunFrame() {
  dt_ = backends_.clock ? backends_.clock->NextFrameDelta() : 1.0f / 60.0f;
  frame_.pointers.clear();
  frame_.keys.clear();
  frame_.quitRequested = false;
  if (backends_.input) backends_.input->Poll(frame_);
  if (frame_.quitRequested) quit_ = true;
  if (backends_.renderer) world_.SetScreenSize(backends_.renderer->ScreenSize());

  input_.Process(world_, frame_);
  world_.Update(dt_);
  if (backends_.audio) backends_.audio->Advance(dt_);
  world_.FlushDestroyed();
  // A game that is ending does not build the scene it was about to go to.
  if (scenes_.HasPendingLoad() && !quit_) scenes_.PerformPendingLoad();
  if (backends_.renderer) {
    drawBuilder_.Build(world_, &resources_, backends_.renderer->textMetrics(), drawList_);
    backends_.renderer->Render(drawList_);
  }

  time_ += dt_;
  ++frames_;
  if (quit_) End();
  return !quit_;
}

void App::End() {
  if (ended_) return;
  ended_ = true;
  quit_ = true;
  runEnded_.Emit();
}

int App::Run(int maxFrames) {
  int frames = 0;
  while (!quit_ && (maxFrames < 0 || frames < maxFrames)) {
    RunFrame();
    ++frames;
  }
  if (quit_) End();  // a quit asked for between frames ends the run as one asked for in a frame
  return frames;
}

}  // namespace engine
