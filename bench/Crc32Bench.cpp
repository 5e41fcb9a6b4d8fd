#include "bytes/Crc32.h"

#include <benchmark/benchmark.h>

#include <vector>

// CRC-32 over a driver-database-sized image: the check that every binary transfer runs.
static void BM_Crc32Compute(benchmark::State& state)
{
    std::vector<unsigned char> image(std::size_t(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(velquist::Crc32Compute(image.data(), image.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32Compute)->Arg(512)->Arg(64 * 1024);
