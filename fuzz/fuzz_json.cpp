// libFuzzer target: arbitrary bytes as JSON, read both ways. The quick reader may leave a document to
// the streaming parser, never disagree with it: what it reads, the parser reads the same, and what the
// parser refuses, the quick reader refuses too.
#include "bank/json_fast.h"
#include "bank/json_same.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    korvane::JsonValue quick, checked;
    std::string error;
    const bool read = korvane::read_json_fast(text, quick);
    const bool parsed = korvane::parse_json_checked(text, checked, error);
    if (read && (!parsed || !korvane::same_json(quick, checked))) __builtin_trap();
    return 0;
}
