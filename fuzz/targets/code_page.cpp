// Code-page conversion of the controller's texts. Input: code page index, then bytes. Bytes
// -> text -> bytes is the identity for every byte the page defines, both for the input taken
// as bytes and for the bytes that the input, taken as UTF-8 text, encodes to.
#include "text/CharacterSet.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstdint>
#include <string_view>

using namespace velquist;

namespace {

// Whether the page maps the byte to a code point that maps back to it.
bool Defined(int index, std::uint8_t b)
{
    const auto back = CharacterSet::FromUnicode(index, CharacterSet::ToUnicode(index, b));
    return back && *back == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const int index = int(std::int8_t(in.Byte())) % 7; // -6..6: also the indexes outside 0..4
    const auto rest = in.Rest();
    const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());

    const std::string text = CharacterSet::DecodeToUtf8(index, bytes);
    const std::string back = CharacterSet::EncodeFromUtf8(index, text, '?');
    FUZZ_CHECK(back.size() == bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (Defined(index, std::uint8_t(bytes[i])))
            FUZZ_CHECK(back[i] == bytes[i]);

    // The input taken as UTF-8 text (valid or not).
    const std::string encoded = CharacterSet::EncodeFromUtf8(index, bytes, '?');
    FUZZ_CHECK(encoded.size() <= bytes.size());
    const std::string again = CharacterSet::EncodeFromUtf8(index, CharacterSet::DecodeToUtf8(index, encoded), '?');
    FUZZ_CHECK(again.size() == encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i)
        if (Defined(index, std::uint8_t(encoded[i])))
            FUZZ_CHECK(again[i] == encoded[i]);
    return 0;
}
