// Web requests against a hostile local host: the memory a 400 MB chunked reply costs (it must be
// cut off at the 8 MB body limit, not held whole).
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace {

using engine::WebRequest;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ChunkedReplyOf400MbPastTheLimit(benchmark::State& state) {
    engine::Log::SetEcho(false);
    testsupport::LocalHttpServer server;
    server.Route("/huge", {.chunkedBytes = size_t(400) * 1024 * 1024});
    const double before = PeakRssMb();
    size_t kept = 0;
    bool stopped = false;
    for (auto _ : state) {
        auto request = WebRequest::Get(server.Url("/huge"));
        while (!request->IsDone()) {
            WebRequest::PollAll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        stopped = request->Result() == engine::WebResult::DataProcessingError;
        kept = request->Body().size();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["peak_growth_mb"] = PeakRssMb() - before;
    state.counters["server_sent_mb"] = double(server.BytesSent()) / (1024.0 * 1024.0);
    state.counters["body_kept_mb"] = double(kept) / (1024.0 * 1024.0);
    state.counters["stopped_at_limit"] = stopped ? 1 : 0;
}
BENCHMARK(BM_ChunkedReplyOf400MbPastTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
