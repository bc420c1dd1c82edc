// The node graph over 1024 nodes: the nearest node through the region tables beside
// a brute-force scan of every node, and the path search beside the walk through the
// routing tables, for the same queries. The line test is always clear.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchStart.h"
#include "app/GameRandom.h"
#include "creatures/NodeGraph.h"

namespace {

// The smoke run of the test command builds a smaller graph: its tables take seconds.
const int kNodes = static_cast<int>(benchsupport::SmokeOr(1024, 128));

CNodeGraph& Graph()
{
    static CNodeGraph g = [] {
        SeedRandom(1);
        CNodeGraph graph;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> place(-4000, 4000);
        for (int i = 0; i < kNodes; ++i) graph.AddNode({place(rng), place(rng), place(rng) * 0.05f}, 0, 0, 0, false);
        // Each node linked both ways to its two nearest earlier nodes: a connected web.
        std::vector<GraphLink> links;
        for (int i = 1; i < kNodes; ++i) {
            int best[2] = {-1, -1};
            float bd[2] = {1e30f, 1e30f};
            for (int j = 0; j < i; ++j) {
                const Vec3 a = graph.nodes[static_cast<size_t>(i)].origin,
                           b = graph.nodes[static_cast<size_t>(j)].origin;
                const float d = std::hypot(a.x - b.x, a.y - b.y);
                if (d < bd[0]) bd[1] = bd[0], best[1] = best[0], bd[0] = d, best[0] = j;
                else if (d < bd[1]) bd[1] = d, best[1] = j;
            }
            for (int k : best)
                if (k >= 0) {
                    GraphLink l;
                    l.hulls = 15;
                    l.source = i, l.destination = k;
                    links.push_back(l);
                    l.source = k, l.destination = i;
                    links.push_back(l);
                }
        }
        graph.Build(links, nullptr);
        graph.lineClear = [](const Vec3&, const Vec3&) { return true; };
        return graph;
    }();
    return g;
}

std::vector<Vec3> Queries()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-4000, 4000);
    std::vector<Vec3> q(256);
    for (Vec3& v : q) v = {place(rng), place(rng), 0};
    return q;
}

void BM_NearestNodeByRegions(benchmark::State& state)
{
    CNodeGraph& g = Graph();
    const std::vector<Vec3> queries = Queries();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(g.NearestNode(queries[i++ % queries.size()], kNodeLand));
}

void BM_NearestNodeBruteForce(benchmark::State& state)
{
    CNodeGraph& g = Graph();
    const std::vector<Vec3> queries = Queries();
    size_t i = 0;
    for (auto _ : state) {
        const Vec3 p = queries[i++ % queries.size()];
        LONG best = -1;
        float bd = 1e30f;
        for (size_t k = 0; k < g.nodes.size(); ++k) {
            const Vec3 o = g.nodes[k].origin;
            const float d =
                std::sqrt((o.x - p.x) * (o.x - p.x) + (o.y - p.y) * (o.y - p.y) + (o.z - p.z) * (o.z - p.z));
            if (d < bd && g.lineClear(p, o)) bd = d, best = static_cast<LONG>(k);
        }
        benchmark::DoNotOptimize(best);
    }
}

void BM_PathBySearch(benchmark::State& state)
{
    CNodeGraph& g = Graph();
    LONG i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.SearchedLength(i % kNodes, (i * 389 + 17) % kNodes, 1, 0));
        ++i;
    }
}

void BM_PathByRoutingTables(benchmark::State& state)
{
    CNodeGraph& g = Graph();
    LONG i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.PathLength(i % kNodes, (i * 389 + 17) % kNodes, 1, 0));
        ++i;
    }
}

} // namespace

BENCHMARK(BM_NearestNodeByRegions);
BENCHMARK(BM_NearestNodeBruteForce);
BENCHMARK(BM_PathBySearch);
BENCHMARK(BM_PathByRoutingTables);
