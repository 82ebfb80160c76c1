// The kill test: a child process runs the game headless on a data folder and saves every persister
// in a tight loop, each save with new content, while this process kills it with SIGKILL at a random
// moment. After every kill each saved file must load with the game's own loader and hold one
// generation whole, no older than the one found after the previous kill: the previous save or a
// newer one, never a mix, never empty.
//
//   quenfold-save-kill [--kills N] [--seed S] [--max-delay-ms M] [--data-dir DIR]
//
// Prints the seed (pass it back to replay the same kill moments) and "damaged D / kills N".

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/game_types.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "support/save_generations.h"

namespace {

namespace fs = std::filesystem;

const char* const kSavedFiles[] = {"ptddata.txt", "blocksdata.txt"};

// Runs in the child: starts the game on `data`, then saves forever, one generation a save, after
// the one the folder holds. Says on `ready` when the first save is done.
[[noreturn]] void SaveForever(const fs::path& data, int ready) {
  engine::AppConfig config;
  config.contentDir = QUENFOLD_CONTENT_DIR;
  config.dataDir = data.string();
  platform::headless::HeadlessBackend backend;
  engine::App app(config, backend.Backends());
  app.scenes().LoadSceneNow("menu");
  auto* persisters = vantrel::VantrelEngine::Instance()->GetSystem<vantrel::GamePersisters>();
  if (!persisters) std::_Exit(3);
  auto* ptd = persisters->GetPersister<vantrel::pretend::PtdPersister>();
  // Carry on from the generation the files hold (a fresh folder holds none: start at 1).
  int32_t generation = ptd ? std::max(savetest::GenerationOf(ptd->Data()), 0) + 1 : 1;
  bool told = false;
  while (true) {
    savetest::Apply(*persisters, generation++);
    persisters->SaveAll();
    if (!told) {
      const char byte = 1;
      if (::write(ready, &byte, 1) != 1) std::_Exit(4);
      told = true;
    }
  }
}

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  long kills = 100;
  long maxDelayMs = 20;
  unsigned long seed =
      static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
  fs::path data = fs::temp_directory_path() / ("quenfold_save_kill_" + std::to_string(::getpid()));
  bool ownData = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--kills")
      kills = std::atol(argv[i + 1]);
    else if (flag == "--seed")
      seed = std::strtoul(argv[i + 1], nullptr, 10);
    else if (flag == "--max-delay-ms")
      maxDelayMs = std::atol(argv[i + 1]);
    else if (flag == "--data-dir")
      data = argv[i + 1], ownData = false;
    else {
      std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  std::printf("save kill test: %ld kills, seed %lu, data folder %s\n", kills, seed, data.c_str());
  std::fflush(stdout);
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  std::error_code ec;
  if (ownData) fs::remove_all(data, ec);

  std::mt19937_64 random(seed);
  std::map<std::string, int32_t> lastSeen;
  long damaged = 0, childFailures = 0;
  for (long kill = 1; kill <= kills; ++kill) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return 2;
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
      ::close(pipeFds[0]);
      // The game's log would drown the figures; a child that fails says so by its exit.
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      SaveForever(data, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const bool started = ::read(pipeFds[0], &byte, 1) == 1;
    ::close(pipeFds[0]);
    if (started) {
      std::uniform_int_distribution<long> delay(0, maxDelayMs * 1000);
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!started || !WIFSIGNALED(status)) {
      ++childFailures;
      std::printf("kill %ld: the saving child ended by itself (status %d)\n", kill, status);
      continue;
    }
    bool whole = true;
    for (const char* name : kSavedFiles) {
      const std::optional<std::string> text = ReadWhole(data / name);
      const int32_t generation = text ? savetest::GenerationInFile(name, *text) : -1;
      if (generation < 0 || generation < lastSeen[name]) {
        whole = false;
        std::printf("kill %ld: %s is damaged (%s, generation %d after %d)\n", kill, name,
                    !text           ? "missing"
                    : text->empty() ? "empty"
                                    : "not one whole save",
                    generation, lastSeen[name]);
        if (text)
          fs::copy_file(data / name, data / (std::string(name) + ".damaged-" + std::to_string(kill)),
                        fs::copy_options::overwrite_existing, ec);
      } else {
        lastSeen[name] = generation;
      }
    }
    damaged += !whole;
  }
  std::printf(
      "damaged %ld / kills %ld (children that failed: %ld); last generations: ptddata.txt %d, "
      "blocksdata.txt %d\n",
      damaged, kills, childFailures, lastSeen["ptddata.txt"], lastSeen["blocksdata.txt"]);
  if (ownData && damaged == 0) fs::remove_all(data, ec);
  return damaged == 0 && childFailures == 0 ? 0 : 1;
}
