#include "AnswerChecks.h"

#include "LinkErrorText.h"
#include "LinkProtocol.h"

#include <new>

namespace nubo {

namespace {

// Steps 1 to 5 shared by the write, delete and find-next checks. Sets `complete` when the answer holds
// a whole reply record that passed its checks.
int CheckReply(PayloadView answer, bool &complete)
{
    complete = false;
    if (answer.size() < link::kHeaderSize)
        return LINK_FAILED;
    if (const int32_t status = link::ReadStatus(answer); status != 0)
        return status;
    if (answer.size() <= link::kReplyCheckOffset)
        return LINK_OK;
    if (int r = MatchMarker(answer.subspan(link::kReplyOffset), link::kReplyMarker); r != 0)
        return r;
    if (int r = VerifySum(answer.subspan(link::kReplyOffset, link::kReplySize)); r != 0)
        return r;
    complete = true;
    return LINK_OK;
}

int CheckChangeAnswer(PayloadView answer, int refusedCode)
{
    bool complete = false;
    if (int r = CheckReply(answer, complete); r != 0 || !complete)
        return r;
    switch (answer[link::kResultAOffset]) {
    case link::kResultUnsupported:
        return LINK_UNSUPPORTED;
    case link::kResultRefused:
        return refusedCode;
    default:
        return LINK_OK;
    }
}

} // namespace

int MatchMarker(PayloadView bytes, std::string_view marker)
{
    for (size_t i = 0; i < marker.size(); ++i) {
        if (i >= bytes.size() || bytes[i] != uint8_t(marker[i]))
            return LINK_BAD_MARKER;
    }
    return LINK_OK;
}

int VerifySum(PayloadView bytes)
{
    if (bytes.empty())
        return LINK_BAD_CHECK;
    return link::SumBytes(bytes.first(bytes.size() - 1)) == bytes.back() ? LINK_OK : LINK_BAD_CHECK;
}

int CheckFindAnswer(PayloadView answer, FindResult &result)
{
    bool complete = false;
    const int r = CheckReply(answer, complete);
    if (r != 0)
        return r;
    result.number = answer.size() > link::kResultAOffset ? answer[link::kResultAOffset] : 0;
    result.group = answer.size() > link::kResultBOffset ? answer[link::kResultBOffset] : 0;
    return LINK_OK;
}

int CheckWriteAnswer(PayloadView answer)
{
    return CheckChangeAnswer(answer, LINK_MEMORY_FULL);
}

int CheckDeleteAnswer(PayloadView answer)
{
    return CheckChangeAnswer(answer, LINK_NOT_DELETED);
}

int ParseReadAnswer(PayloadView answer, Bytes &data)
{
    if (answer.size() < link::kHeaderSize)
        return LINK_FAILED;
    if (const int32_t status = link::ReadStatus(answer); status != 0)
        return status;
    if (answer.size() < link::kAnswerDataOffset)
        return LINK_BAD_MARKER;
    if (int r = MatchMarker(answer.subspan(link::kReplyOffset), link::kReplyMarker); r != 0)
        return r;
    const size_t n = size_t(answer[link::kResultAOffset]) * 256 + answer[link::kResultBOffset];
    const PayloadView block = answer.subspan(link::kAnswerDataOffset);
    if (block.size() < n + link::kDataMarker.size())
        return LINK_BAD_MARKER;
    if (int r = MatchMarker(block, link::kDataMarker); r != 0)
        return r;
    if (int r = VerifySum(block); r != 0)
        return r;
    try {
        const PayloadView payload = block.subspan(link::kDataMarker.size(), n);
        data.assign(payload.begin(), payload.end());
    } catch (const std::bad_alloc &) {
        return LINK_NO_MEMORY;
    }
    return LINK_OK;
}

} // namespace nubo
