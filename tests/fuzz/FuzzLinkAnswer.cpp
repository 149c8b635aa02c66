// An answer file of any bytes, checked as the answer to each of the four exchanges. A read that is
// accepted must hand over exactly the announced number of bytes that follow the data marker.

#include "FuzzSupport.h"

#include "link/AnswerChecks.h"
#include "link/LinkErrorText.h"
#include "link/LinkProtocol.h"

#include <algorithm>

using namespace nubo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PayloadView answer(data, size);

    FindResult found;
    const int find = CheckFindAnswer(answer, found);
    (void)LinkErrorText(find);
    (void)LinkErrorText(CheckWriteAnswer(answer));
    (void)LinkErrorText(CheckDeleteAnswer(answer));
    (void)MatchMarker(answer, link::kReplyMarker);
    (void)VerifySum(answer);

    Bytes entry;
    const int read = ParseReadAnswer(answer, entry);
    (void)LinkErrorText(read);
    if (read == 0) {
        const size_t start = link::kAnswerDataOffset + link::kDataMarker.size();
        const size_t announced = size_t(data[link::kResultAOffset]) * 256 + data[link::kResultBOffset];
        FUZZ_CHECK(entry.size() == announced);
        FUZZ_CHECK(start + entry.size() <= size);
        FUZZ_CHECK(std::equal(entry.begin(), entry.end(), data + start));
    }
    return 0;
}
