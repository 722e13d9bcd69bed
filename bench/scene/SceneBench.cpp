// The cost of one frame's update of the action manager and scheduler with N nodes,
// each running an eased sequence of a move, a scale and a fade (repeated, so that
// every frame steps all of them and nothing is created or destroyed while timing).
//
//   bench_scene --benchmark_filter=ActionUpdate/1000   the 0.2-ms-a-frame case
//   bench_scene --benchmark_filter=ActionUpdate        100 to 10,000 nodes: cost per node flat (O(N))
//   bench_scene --benchmark_filter=WholeFrame          the same plus the scene's visit (logic-only renderer)
//   bench_scene --benchmark_filter=Build               building N nodes, each with an action and a timer
//   bench_scene --benchmark_filter=TearDown            removing them again (with cleanup, pool drained):
//                                                      per-node cost flat, 10,000 nodes well under 10 ms

#include "engine/action/ActionEase.hpp"
#include "engine/action/FadeActions.hpp"
#include "engine/action/MoveActions.hpp"
#include "engine/action/RepeatForever.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Scene.hpp"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A running scene of `count` nodes, each with its eased sequence.
Scene* buildScene(long count)
{
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (long i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(20.0f, 20.0f));
        node->setPosition(static_cast<float>(i % 1000), static_cast<float>(i / 1000));
        scene->addChild(node);
        auto* steps = Sequence::create(MoveBy::create(0.5f, Vec2(30.0f, 10.0f)), ScaleTo::create(0.4f, 1.5f),
                                       FadeTo::create(0.3f, 40), MoveBy::create(0.5f, Vec2(-30.0f, -10.0f)),
                                       ScaleTo::create(0.4f, 1.0f), FadeTo::create(0.3f, 255));
        node->runAction(RepeatForever::create(EaseSineInOut::create(steps)));
    }
    director->stepFrame(0.0);  // the scene enters; its nodes start ticking
    director->stepFrame(kFrame);
    return scene;
}

void ActionUpdate(benchmark::State& state)
{
    buildScene(state.range(0));
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (auto _ : state)
        scheduler->update(static_cast<float>(kFrame));
    state.SetComplexityN(state.range(0));
    Director::getInstance()->reset();
}

void WholeFrame(benchmark::State& state)
{
    buildScene(state.range(0));
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->stepFrame(kFrame);
    state.SetComplexityN(state.range(0));
    director->reset();
}

// `count` nodes in the running scene, each running an action and a repeating timer, as a
// scene's sprites with their pulses and delayed steps do.
void addBusyNodes(Scene* scene, long count)
{
    for (long i = 0; i < count; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(1.0f, 0.0f))));
        node->schedule([](float) {}, 0.25f, "tick");
    }
}

Scene* emptyRunningScene()
{
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame(0.0);
    return scene;
}

void Build(benchmark::State& state)
{
    Scene* scene = emptyRunningScene();
    for (auto _ : state) {
        addBusyNodes(scene, state.range(0));
        state.PauseTiming();
        scene->removeAllChildren();
        AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["per_node_us"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 1.0e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::getInstance()->reset();
}

void TearDown(benchmark::State& state)
{
    Scene* scene = emptyRunningScene();
    for (auto _ : state) {
        state.PauseTiming();
        addBusyNodes(scene, state.range(0));
        state.ResumeTiming();
        scene->removeAllChildren();
        AutoreleasePool::current().drain();
    }
    state.SetComplexityN(state.range(0));
    state.counters["per_node_us"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 1.0e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::getInstance()->reset();
}

}  // namespace

BENCHMARK(Build)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TearDown)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ActionUpdate)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeFrame)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
