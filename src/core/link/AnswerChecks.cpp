/*
 * Turns raw answer bytes into link codes, testing length before the bytes it guards. The status
 * word is looked at before any marker, so a failure reported there wins over a malformed record.
 * Find, write and delete share one reply check and differ in how they use the result bytes.
 * Reading has its own path, because a data block follows the reply.
 */
#include "AnswerChecks.h"

#include "LinkErrorText.h"
#include "LinkProtocol.h"

#include <new>

namespace nubo {

namespace {

// Steps 1 to 5 shared by the write, delete and find-next checks. Sets `complete` when the answer holds
// a whole reply record that passed its checks.
LinkCode CheckReply(PayloadView answer, bool &complete)
{
    complete = false;
    if (answer.size() < link::kHeaderSize)
        return LINK_FAILED;
    if (const int32_t status = link::ReadStatus(answer); status != 0)
        return static_cast<LinkCode>(status); // the printer's own status word is the code
    // Without the check byte the record cannot be verified; the zero status alone then counts as
    // success and complete stays false.
    if (answer.size() <= link::kReplyCheckOffset)
        return LINK_OK;
    if (const LinkCode r = MatchMarker(answer.subspan(link::kReplyOffset), link::kReplyMarker); r != LINK_OK)
        return r;
    if (const LinkCode r = VerifySum(answer.subspan(link::kReplyOffset, link::kReplySize)); r != LINK_OK)
        return r;
    complete = true;
    return LINK_OK;
}

LinkCode CheckChangeAnswer(PayloadView answer, LinkCode refusedCode)
{
    bool complete = false;
    // Result byte A is trusted only in a complete, verified record; a status-only answer returns
    // here.
    if (const LinkCode r = CheckReply(answer, complete); r != LINK_OK || !complete)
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

LinkCode MatchMarker(PayloadView bytes, std::string_view marker)
{
    for (size_t i = 0; i < marker.size(); ++i) {
        // Running out of bytes counts as a mismatch. The cast keeps marker characters above 127
        // comparable where char is signed.
        if (i >= bytes.size() || bytes[i] != uint8_t(marker[i]))
            return LINK_BAD_MARKER;
    }
    return LINK_OK;
}

LinkCode VerifySum(PayloadView bytes)
{
    if (bytes.empty())
        return LINK_BAD_CHECK;
    // The sum wraps at 256: bytes 200 and 100 need a check byte of 44.
    return link::SumBytes(bytes.first(bytes.size() - 1)) == bytes.back() ? LINK_OK : LINK_BAD_CHECK;
}

LinkCode CheckFindAnswer(PayloadView answer, FindResult &result)
{
    bool complete = false;
    const LinkCode r = CheckReply(answer, complete);
    if (r != LINK_OK)
        return r;
    // The result is written only on success, and each byte is tested separately because a short
    // answer may hold one without the other.
    result.number = answer.size() > link::kResultAOffset ? answer[link::kResultAOffset] : 0;
    result.group = answer.size() > link::kResultBOffset ? answer[link::kResultBOffset] : 0;
    return LINK_OK;
}

LinkCode CheckWriteAnswer(PayloadView answer)
{
    return CheckChangeAnswer(answer, LINK_MEMORY_FULL);
}

LinkCode CheckDeleteAnswer(PayloadView answer)
{
    return CheckChangeAnswer(answer, LINK_NOT_DELETED);
}

LinkCode ParseReadAnswer(PayloadView answer, Bytes &data)
{
    if (answer.size() < link::kHeaderSize)
        return LINK_FAILED;
    if (const int32_t status = link::ReadStatus(answer); status != 0)
        return static_cast<LinkCode>(status); // the printer's own status word is the code
    if (answer.size() < link::kAnswerDataOffset)
        return LINK_BAD_MARKER;
    if (const LinkCode r = MatchMarker(answer.subspan(link::kReplyOffset), link::kReplyMarker); r != LINK_OK)
        return r;
    // The length is big-endian: A = 1 and B = 44 give 300 bytes.
    const size_t n = size_t(answer[link::kResultAOffset]) * 256 + answer[link::kResultBOffset];
    const PayloadView block = answer.subspan(link::kAnswerDataOffset);
    if (block.size() < n + link::kDataMarker.size())
        return LINK_BAD_MARKER;
    if (const LinkCode r = MatchMarker(block, link::kDataMarker); r != LINK_OK)
        return r;
    // The sum runs from the data marker to the end of the answer, whose last byte is the check.
    if (const LinkCode r = VerifySum(block); r != LINK_OK)
        return r;
    try {
        // The caller's data is touched only after every check has passed.
        const PayloadView payload = block.subspan(link::kDataMarker.size(), n);
        data.assign(payload.begin(), payload.end());
    } catch (const std::bad_alloc &) {
        return LINK_NO_MEMORY;
    }
    return LINK_OK;
}

} // namespace nubo
