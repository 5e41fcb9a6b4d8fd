// A directory's definition file (<Directory>.SD3): 220-byte records, option texts after a
// record that has them. The records read must write back to bytes that read to the same
// records, and a directory takes the file or stays not loaded.
#include "bytes/ByteWriter.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/s_TV3_static_file_rec.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstdint>

using namespace velquist;

namespace {

std::vector<std::uint8_t> WriteAll(const std::vector<std::unique_ptr<CParam>>& records)
{
    ByteWriter w;
    for (const auto& p : records)
        s_TV3_static_file_rec::Write(w, *p);
    return w.take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const int type = in.Pick(8);
    const auto file = in.Rest();

    const auto records = s_TV3_static_file_rec::ReadAll(file);
    const auto written = WriteAll(records);
    FUZZ_CHECK(written.size() <= file.size() + records.size() * 2 * s_TV3_static_file_rec::kSize);
    const auto reread = s_TV3_static_file_rec::ReadAll(written);
    FUZZ_CHECK(reread.size() == records.size());
    FUZZ_CHECK(WriteAll(reread) == written);

    CDirectory dir(CDirectory::ShapeOf(type));
    const bool loaded = dir.LoadDefinitions(file);
    FUZZ_CHECK(loaded == dir.IsLoaded());
    FUZZ_CHECK(!loaded || !records.empty());
    return 0;
}
