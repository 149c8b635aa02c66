/*
 * Keeps at most one chain of drawn characters per size, with the dots before and after it. Draw
 * extends or restarts the chain, and Take hands it out once if the dots still match.
 */
#include "CPendingCharacters.h"

#include "glyph/commands/CCharacterCommand.h"

namespace nubo {

void CPendingCharacters::Draw(int index, CGlyph &glyph, const CGlyph &drawn)
{
    if (index < 0 || index >= kGlyphSizeCount)
        return;
    std::optional<Waiting> &waiting = m_sizes[size_t(index)];
    // Characters wait one after the other only while nothing else changed the size between them.
    if (!waiting || !waiting->after.SameDots(glyph))
        waiting = Waiting{History{glyph, {}}, {}};
    CCharacterCommand command({}, drawn);
    CGlyph content;
    command.Execute(glyph, content);
    waiting->history.drawn.push_back(drawn);
    // Refreshed after each character, so the next Draw or Take can detect a change made elsewhere.
    waiting->after = glyph;
}

std::optional<CPendingCharacters::History> CPendingCharacters::Take(int index, const CGlyph &current)
{
    if (index < 0 || index >= kGlyphSizeCount)
        return std::nullopt;
    std::optional<Waiting> waiting = std::move(m_sizes[size_t(index)]);
    // A moved-from optional still holds a value, so the slot must be reset explicitly.
    m_sizes[size_t(index)].reset();
    if (!waiting || !waiting->after.SameDots(current))
        return std::nullopt;
    return std::move(waiting->history);
}

void CPendingCharacters::Clear()
{
    for (auto &waiting : m_sizes)
        waiting.reset();
}

} // namespace nubo
