// Our tween core against tweeny (Debian's libtweeny-dev, used only here) on one workload, in one
// run: 2,400 tweens, one per object, of every kind (move, scale and rotation on UI rects, fade and
// colour on images, a number on a text) with five curves each (linear, out-quad, out-back,
// out-bounce, out-expo), 80 objects per kind and curve. Each tween is 10 s long and is updated for
// 600 frames of 1/60 s, so every update interpolates and writes its target.
//
// Ours: each object's tween sits in its own CTweenChainer and the chainers are updated every frame,
// as the game updates its objects. Tweeny: one tweeny::tween per object, stepped by the same
// fraction every frame, its values written to the same target the same way our target writes them
// (so both sides pay the same for the write; tweeny's side is grouped by kind, which only helps it).
//
// After each side's run (outside the timing) the first object must have left its start values and
// every target must be at its end values (within 1 % of its travel), so neither side skips work.
//
// BM_AllKindsOursVsTweeny: each round runs both workloads back to back; the reported time is ours;
// "ours_ns" and "tweeny_ns" are the time per tween update of each, "ratio" is ours / tweeny.
// Target: ratio at most 0.7.
// BM_OneKindOursVsTweeny/K: the same comparison on 2,400 tweens of the one kind K (0 move, 1 scale,
// 2 rotation, 3 fade, 4 colour, 5 number), 480 per curve, to tell which kinds are behind.
// BM_AllKindsOursOnly and BM_AllKindsTweenyOnly: each side alone (for profiling one of them); the
// time is for the 600 frames.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/world.h"
#include "foundation/ui_rect_extensions.h"
#include "tween/tween_chainer.h"
#include "tween/tween_color.h"
#include "tween/tween_fade.h"
#include "tween/tween_move.h"
#include "tween/tween_number.h"
#include "tween/tween_rotation.h"
#include "tween/tween_scale.h"

namespace {

using vantrel::Easing;
using vantrel::TargetType;

constexpr int kPerKindAndCurve = 80;
constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kDuration = 10.0f;
constexpr Easing kCurves[] = {Easing::Linear, Easing::OutQuad, Easing::OutBack, Easing::OutBounce,
                              Easing::OutExpo};
constexpr int m_kCurves = static_cast<int>(std::size(kCurves));
enum Kind { Move, Scale, Rotation, Fade, Colour, Number, kKinds };
constexpr int kTweens = kKinds * m_kCurves * kPerKindAndCurve;
constexpr int kEveryKind = -1;

// tweeny's tween for a curve of ours, on n values.
template <class... Ts>
tweeny::tween<Ts...> TweenyFor(Easing ease, tweeny::tween<Ts...> t) {
  switch (ease) {
    case Easing::OutQuad:
      return t.via(tweeny::easing::quadraticOut);
    case Easing::OutBack:
      return t.via(tweeny::easing::backOut);
    case Easing::OutBounce:
      return t.via(tweeny::easing::bounceOut);
    case Easing::OutExpo:
      return t.via(tweeny::easing::exponentialOut);
    default:
      return t.via(tweeny::easing::linear);
  }
}

// What the number target does with its value: a whole number, written only when it changes.
void ShowNumber(engine::Text& text, float v) {
  double value = std::round(static_cast<double>(v));
  if (value == 0.0) value = 0.0;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  const std::string_view shown(buffer, static_cast<size_t>(result.ptr - buffer));
  if (text.text != shown) text.text.assign(shown);
}

struct Workload {
  engine::World world;
  struct Object {
    Kind kind;
    Easing ease;
    engine::Node* node;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
  };
  std::vector<Object> objects;
  // Ours.
  std::vector<std::unique_ptr<vantrel::ITween>> tweens;
  std::vector<std::unique_ptr<vantrel::CTweenChainer>> chainers;
  // Tweeny's, by kind; `tweenyObjects[k][i]` is the object of `tweeny...[i]` of kind k.
  std::vector<tweeny::tween<float, float>> tweenyMove, tweenyScale;
  std::vector<tweeny::tween<float>> tweenyRotation, tweenyFade, tweenyNumber;
  std::vector<tweeny::tween<float, float, float, float>> tweenyColour;
  std::vector<Object*> tweenyObjects[kKinds];

  // Every kind (kEveryKind), or as many tweens of the one kind `onlyKind`.
  explicit Workload(int onlyKind = kEveryKind) {
    engine::Node* canvas = world.CreateRoot("Canvas");
    objects.reserve(kTweens);
    const int perCurve = onlyKind == kEveryKind ? kPerKindAndCurve : kPerKindAndCurve * kKinds;
    for (int k = 0; k < kKinds; ++k)
      for (Easing ease : kCurves)
        for (int i = 0; i < perCurve; ++i) {
          if (onlyKind != kEveryKind && k != onlyKind) continue;
          Object o{static_cast<Kind>(k), ease, canvas->AddChild("Item" + std::to_string(objects.size()))};
          if (k == Fade || k == Colour) o.image = o.node->AddBehaviour<engine::Image>();
          if (k == Number) o.text = o.node->AddBehaviour<engine::Text>();
          objects.push_back(o);
        }
    const vantrel::TimeData time(kDuration);
    for (Object& o : objects) {
      std::unique_ptr<vantrel::ITween> t;
      const vantrel::TweenData data(o.ease, time);
      switch (o.kind) {
        case Move:
          t = std::make_unique<vantrel::CTweenMove>("tw", o.node, engine::Vec2(300, 500), kDuration, o.ease,
                                                    TargetType::UiRect);
          break;
        case Scale:
          t = std::make_unique<vantrel::CTweenScale>("tw", o.node, engine::Vec2(2, 3), kDuration, 0.0f,
                                                     o.ease, TargetType::UiRect);
          break;
        case Rotation:
          t = std::make_unique<vantrel::CTweenRotation>("tw", TargetType::UiRect, o.node,
                                                        vantrel::RotationData(90.0f, data));
          break;
        case Fade:
          t = std::make_unique<vantrel::CTweenFade>(
              "tw", TargetType::Image, o.node, std::vector<vantrel::FadeData>{vantrel::FadeData(0.0f, data)},
              false);
          break;
        case Colour:
          t = std::make_unique<vantrel::CTweenColor>(
              "tw", TargetType::Image, o.node,
              std::vector<vantrel::ColorData>{vantrel::ColorData(engine::Color(1, 0.5f, 0, 0.25f), data)});
          break;
        case Number:
          t = std::make_unique<vantrel::CTweenNumber>("tw", TargetType::Text, o.node,
                                                      vantrel::NumberData(0.0f, 1000.0f, o.ease, time));
          break;
        default:
          break;
      }
      chainers.push_back(std::make_unique<vantrel::CTweenChainer>());
      chainers.back()->Add(t.get());
      tweens.push_back(std::move(t));
    }
    const auto ms = static_cast<uint16_t>(kDuration * 1000.0f);
    for (Object& o : objects) {
      tweenyObjects[o.kind].push_back(&o);
      switch (o.kind) {
        case Move:
          tweenyMove.push_back(TweenyFor(o.ease, tweeny::from(0.0f, 0.0f).to(300.0f, 500.0f).during(ms)));
          break;
        case Scale:
          tweenyScale.push_back(TweenyFor(o.ease, tweeny::from(1.0f, 1.0f).to(2.0f, 3.0f).during(ms)));
          break;
        case Rotation:
          tweenyRotation.push_back(TweenyFor(o.ease, tweeny::from(0.0f).to(90.0f).during(ms)));
          break;
        case Fade:
          tweenyFade.push_back(TweenyFor(o.ease, tweeny::from(1.0f).to(0.0f).during(ms)));
          break;
        case Colour:
          tweenyColour.push_back(
              TweenyFor(o.ease, tweeny::from(1.0f, 1.0f, 1.0f, 1.0f).to(1.0f, 0.5f, 0.0f, 0.25f).during(ms)));
          break;
        case Number:
          tweenyNumber.push_back(TweenyFor(o.ease, tweeny::from(0.0f).to(1000.0f).during(ms)));
          break;
        default:
          break;
      }
    }
  }

  // Every target back on its start values.
  void ResetTargets() {
    for (Object& o : objects) {
      o.node->rect().anchoredPosition = {0, 0};
      o.node->rect().localScale = {1, 1, 1};
      o.node->rect().localEulerAngles = {0, 0, 0};
      if (o.image) o.image->color = engine::Color(1, 1, 1, 1);
      if (o.text) o.text->text.clear();
    }
  }

  // Whether the first object's target has left its start values.
  bool FirstMoved() const {
    const Object& o = objects.front();
    switch (o.kind) {
      case Move:
        return o.node->rect().anchoredPosition.x > 0.0f;
      case Scale:
        return o.node->rect().localScale.x > 1.0f;
      case Rotation:
        return o.node->rect().localEulerAngles.z != 0.0f;
      case Fade:
        return o.image->color.a < 1.0f;
      case Colour:
        return o.image->color.g < 1.0f;
      case Number:
        return !o.text->text.empty();
      default:
        return false;
    }
  }

  // How many targets are not within 1 % of their travel from their end values. Every tween's
  // 600th update is within a few millionths of its end, so a side that leaves out an object, stops
  // early or writes elsewhere counts more than 0.
  int NotAtEnd() const {
    auto off = [](float value, float start, float end) {
      return std::abs(value - end) > 0.01f * std::abs(end - start);
    };
    int count = 0;
    for (const Object& o : objects) {
      const engine::RectTransform& rect = o.node->rect();
      bool wrong = false;
      switch (o.kind) {
        case Move:
          wrong = off(rect.anchoredPosition.x, 0, 300) || off(rect.anchoredPosition.y, 0, 500);
          break;
        case Scale:
          wrong = off(rect.localScale.x, 1, 2) || off(rect.localScale.y, 1, 3);
          break;
        case Rotation:
          wrong = off(rect.localEulerAngles.z, 0, 90);
          break;
        case Fade:
          wrong = off(o.image->color.a, 1, 0);
          break;
        case Colour:
          wrong = off(o.image->color.r, 1, 1) || off(o.image->color.g, 1, 0.5f) ||
                  off(o.image->color.b, 1, 0) || off(o.image->color.a, 1, 0.25f);
          break;
        case Number: {
          float shown = -1.0f;
          std::from_chars(o.text->text.data(), o.text->text.data() + o.text->text.size(), shown);
          wrong = off(shown, 0, 1000);
          break;
        }
        default:
          break;
      }
      count += wrong ? 1 : 0;
    }
    return count;
  }

  void PlayOurs() {
    ResetTargets();
    for (auto& chainer : chainers) {
      chainer->Stop();
      chainer->PlayExistingTween("tw");
    }
  }
  void RunOurs() {
    for (int frame = 0; frame < kFrames; ++frame)
      for (auto& chainer : chainers) benchmark::DoNotOptimize(chainer->Update(kDt));
  }

  void PlayTweeny() {
    ResetTargets();
    for (auto& t : tweenyMove) t.seek(0.0f, true);
    for (auto& t : tweenyScale) t.seek(0.0f, true);
    for (auto& t : tweenyRotation) t.seek(0.0f, true);
    for (auto& t : tweenyFade) t.seek(0.0f, true);
    for (auto& t : tweenyColour) t.seek(0.0f, true);
    for (auto& t : tweenyNumber) t.seek(0.0f, true);
  }
  void RunTweeny() {
    const float dp = kDt / kDuration;
    for (int frame = 0; frame < kFrames; ++frame) {
      for (size_t i = 0; i < tweenyMove.size(); ++i) {
        const auto v = tweenyMove[i].step(dp);
        tweenyObjects[Move][i]->node->rect().anchoredPosition = {v[0], v[1]};
      }
      for (size_t i = 0; i < tweenyScale.size(); ++i) {
        const auto v = tweenyScale[i].step(dp);
        tweenyObjects[Scale][i]->node->rect().localScale = {v[0], v[1], 0.0f};
      }
      for (size_t i = 0; i < tweenyRotation.size(); ++i) {
        const float v = tweenyRotation[i].step(dp);
        vantrel::UiRectExtensions::SetRotation(tweenyObjects[Rotation][i]->node->rect(), v);
      }
      for (size_t i = 0; i < tweenyFade.size(); ++i)
        tweenyObjects[Fade][i]->image->color.a = tweenyFade[i].step(dp);
      for (size_t i = 0; i < tweenyColour.size(); ++i) {
        const auto v = tweenyColour[i].step(dp);
        tweenyObjects[Colour][i]->image->color = engine::Color(v[0], v[1], v[2], v[3]);
      }
      for (size_t i = 0; i < tweenyNumber.size(); ++i)
        ShowNumber(*tweenyObjects[Number][i]->text, tweenyNumber[i].step(dp));
    }
  }
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Both workloads back to back in each round; the reported time is ours.
void RunOursVsTweeny(benchmark::State& state, Workload& w) {
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    w.PlayOurs();
    auto start = std::chrono::steady_clock::now();
    w.RunOurs();
    const double oursRound = Seconds(std::chrono::steady_clock::now() - start);
    // Both sides really moved their targets: the first object is past its start.
    if (!w.FirstMoved()) state.SkipWithError("our tween did not move its target");
    if (w.NotAtEnd() != 0) state.SkipWithError("our tweens did not all reach their ends");
    w.PlayTweeny();
    start = std::chrono::steady_clock::now();
    w.RunTweeny();
    theirs += Seconds(std::chrono::steady_clock::now() - start);
    if (!w.FirstMoved()) state.SkipWithError("tweeny's tween did not move its target");
    if (w.NotAtEnd() != 0) state.SkipWithError("tweeny's tweens did not all reach their ends");
    ours += oursRound;
    state.SetIterationTime(oursRound);
  }
  const double updates =
      static_cast<double>(state.iterations()) * kFrames * static_cast<double>(w.objects.size());
  state.counters["ours_ns"] = ours / updates * 1e9;
  state.counters["tweeny_ns"] = theirs / updates * 1e9;
  state.counters["ratio"] = ours / theirs;
}

void BM_AllKindsOursVsTweeny(benchmark::State& state) {
  Workload w;
  RunOursVsTweeny(state, w);
}
BENCHMARK(BM_AllKindsOursVsTweeny)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OneKindOursVsTweeny(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  RunOursVsTweeny(state, w);
}
BENCHMARK(BM_OneKindOursVsTweeny)->DenseRange(0, kKinds - 1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AllKindsOursOnly(benchmark::State& state) {
  Workload w;
  for (auto _ : state) {
    state.PauseTiming();
    w.PlayOurs();
    state.ResumeTiming();
    w.RunOurs();
  }
}
BENCHMARK(BM_AllKindsOursOnly)->Unit(benchmark::kMillisecond);

void BM_AllKindsTweenyOnly(benchmark::State& state) {
  Workload w;
  for (auto _ : state) {
    state.PauseTiming();
    w.PlayTweeny();
    state.ResumeTiming();
    w.RunTweeny();
  }
}
BENCHMARK(BM_AllKindsTweenyOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
