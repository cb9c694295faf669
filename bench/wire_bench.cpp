// Codec throughput: reading a PlayerMove datagram, against a naive reader that copies the datagram first.
#include "protocol/wire.hpp"

#include <benchmark/benchmark.h>

namespace {

std::vector<std::uint8_t> playerMoveDatagram()
{
    rz::wire::Writer w;
    // Five key and value pairs follow the fixed fields, then a boolean and a final byte.
    w.opcode(rz::wire::PlayerMove).string("lobby-1").string("gearlet").u64(42).i32(1000).i32(-2000).u8(10).u8(3).u16(5);
    for (std::uint16_t key : {0, 1, 2, 3, 7})
        w.u16(key).u32(0);
    w.boolean(false).u8(0);
    return w.bytes();
}

// Reads the opcode as a u32 and then only the first six fields, so both benchmarks do the same
// reading and differ only by the copy.
void readAll(rz::wire::Reader& r, benchmark::State&)
{
    benchmark::DoNotOptimize(r.u32());
    benchmark::DoNotOptimize(r.string());
    benchmark::DoNotOptimize(r.string());
    benchmark::DoNotOptimize(r.u64());
    benchmark::DoNotOptimize(r.i32());
    benchmark::DoNotOptimize(r.i32());
}

void BM_ReadPlayerMove(benchmark::State& state)
{
    const auto datagram = playerMoveDatagram();
    for (auto _ : state) {
        // A fresh reader each iteration starts again at the datagram's first byte.
        rz::wire::Reader r(datagram);
        readAll(r, state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadPlayerMove);

void BM_ReadPlayerMoveCopyingBaseline(benchmark::State& state)
{
    const auto datagram = playerMoveDatagram();
    for (auto _ : state) {
        // The copy allocates and fills a new vector every iteration; that cost is what separates
        // this run's time from the one above.
        std::vector<std::uint8_t> copy(datagram);
        rz::wire::Reader r(copy);
        readAll(r, state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadPlayerMoveCopyingBaseline);

} // namespace

BENCHMARK_MAIN();
