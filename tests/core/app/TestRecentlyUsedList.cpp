/*
 * Runs RecentlyUsedList::Record on list files in temporary folders and checks both the returned
 * result and the bytes left on disk. The table test sets up a starting list, records one or more
 * paths, then looks for expected text in the new file, or for an unchanged file where the list is
 * refused as damaged. Two further tests cover folders in which the list cannot be written. Each
 * test also counts the folder's entries, so a leftover temporary file would fail it.
 */
#include "app/RecentlyUsedList.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <expat.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using nubo::RecentlyUsedList;
using nubo::test::ReadWholeFile;
using nubo::test::TempDir;
using nubo::test::WriteWholeFile;

namespace {

// Another program's list: a bookmark of its own and a shared one of the same document.
const std::string kOthers =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <bookmark href=\"file:///home/u/letter.txt\" added=\"2020-01-01T00:00:00Z\" "
    "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\">\n"
    "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
    "<bookmark:applications><bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
    "modified=\"2020-01-01T00:00:00Z\" count=\"3\"/></bookmark:applications></metadata></info>\n"
    "  </bookmark>\n"
    "  <bookmark href=\"file:///home/u/%E4%BD%8F%E6%89%80.zvd\" added=\"2021-05-05T00:00:00Z\" "
    "modified=\"2021-05-05T00:00:00Z\" visited=\"2021-05-05T00:00:00Z\">\n"
    "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/x-nubo-zvd\"/>"
    "<bookmark:applications><bookmark:application name=\"Files\" exec=\"&apos;files %u&apos;\" "
    "modified=\"2021-05-05T00:00:00Z\" count=\"1\"/>\n        </bookmark:applications></metadata></info>\n"
    "  </bookmark>\n"
    "</xbel>\n";

// Cut straight out of kOthers, from its first bookmark up to the second, so finding it in a
// rewritten list proves that entry kept every byte, spaces included. It must stay below kOthers,
// because these globals are initialised in order of declaration.
const std::string kLetterBookmark =
    kOthers.substr(kOthers.find("  <bookmark href=\"file:///home/u/letter"),
                   kOthers.find("  <bookmark href=\"file:///home/u/%E4") -
                       kOthers.find("  <bookmark href=\"file:///home/u/letter"));

RecentlyUsedList::Entry Doc(const std::string &path, int64_t time = 1800000000)
{
    return {path, "application/x-nubo-zvd", "NUBO", "nubo %u", time};
}

bool WellFormed(const std::string &bytes)
{
    // Namespace processing is on, so a bookmark: or mime: prefix that lost its xmlns declaration
    // counts as malformed.
    XML_Parser parser = XML_ParserCreateNS("UTF-8", ' ');
    // The final 1 marks this as the last buffer; without it a list cut off before its closing tag
    // would still pass.
    const bool ok = XML_Parse(parser, bytes.data(), int(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

size_t Count(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// For a Damaged case the present parts are not looked at; the file is compared with before
// instead.
struct Case {
    const char *name;
    std::string before;             // the list as it was; "-" none
    std::vector<std::string> paths; // recorded one after another
    RecentlyUsedList::Result result;
    std::vector<std::string> present; // parts the list holds afterwards
};

} // namespace

TEST(RecentlyUsedList, RecordsAndKeepsOthers)
{
    // Percent-encoded as UTF-8, this path is the href of the second bookmark in kOthers, so Record
    // has to find that bookmark and add to it.
    const std::string zvd = "/home/u/住所.zvd";
    // The loop records at 1800000100, which is 2027-01-15T08:01:40Z. In the shared bookmark only
    // the modified time moves to that value; its added time stays in 2021, and so does the entry
    // of the other application.
    const Case cases[] = {
        {"new list",
         "-",
         {"/home/u/a b.zvd"},
         RecentlyUsedList::Recorded,
         {"href=\"file:///home/u/a%20b.zvd\"", "type=\"application/x-nubo-zvd\"",
          "name=\"NUBO\" exec=\"nubo %u\"", "modified=\"2027-01-15T08:01:40Z\" count=\"1\"",
          "added=\"2027-01-15T08:01:40Z\""}},
        {"other programs' entries kept",
         kOthers,
         {"/home/u/new.zvd"},
         RecentlyUsedList::Recorded,
         {kLetterBookmark, "file:///home/u/new.zvd", "name=\"Files\" exec=\"&apos;files %u&apos;\""}},
        {"shared bookmark gains our entry",
         kOthers,
         {zvd},
         RecentlyUsedList::Recorded,
         {kLetterBookmark, "added=\"2021-05-05T00:00:00Z\" modified=\"2027-01-15T08:01:40Z\"",
          "name=\"Files\" exec=\"&apos;files %u&apos;\" modified=\"2021-05-05T00:00:00Z\" count=\"1\"",
          "name=\"NUBO\" exec=\"nubo %u\" modified=\"2027-01-15T08:01:40Z\" count=\"1\""}},
        {"same document again counts up",
         "-",
         {"/d/x.zvd", "/d/x.zvd", "/d/x.zvd"},
         RecentlyUsedList::Recorded,
         {"count=\"3\""}},
        {"damaged list left alone", kOthers.substr(0, 300), {"/d/x.zvd"}, RecentlyUsedList::Damaged, {}},
        {"not a bookmark list left alone",
         "<?xml version=\"1.0\"?><html></html>",
         {"/d/x.zvd"},
         RecentlyUsedList::Damaged,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string list = dir.File("recently-used.xbel");
        if (c.before != "-")
            WriteWholeFile(list, c.before);
        // Overwritten by each call, so the check below sees the result of the last one.
        RecentlyUsedList::Result result = RecentlyUsedList::Recorded;
        for (const std::string &path : c.paths)
            result = RecentlyUsedList::Record(list, Doc(path, 1800000100));
        EXPECT_EQ(result, c.result);
        const std::string after = ReadWholeFile(list);
        if (c.result == RecentlyUsedList::Damaged) {
            EXPECT_EQ(after, c.before);
        } else {
            EXPECT_TRUE(WellFormed(after)) << after;
            for (const std::string &part : c.present)
                EXPECT_NE(after.find(part), std::string::npos) << part << "\n" << after;
            // Recording the same path three times must raise the count to 3 inside one application
            // entry, not add three entries.
            EXPECT_EQ(Count(after, "name=\"NUBO\""), 1u) << after;
        }
        // Nothing is left beside the list.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
}

TEST(RecentlyUsedList, AMissingFolderIsReportedAndNothingIsMade)
{
    TempDir dir;
    // The folder "gone" does not exist, and Record must not create it.
    EXPECT_EQ(RecentlyUsedList::Record(dir.File("gone/recently-used.xbel"), Doc("/d/x.zvd")),
              RecentlyUsedList::NotWritten);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
}

TEST(RecentlyUsedList, AFolderThatRefusesWritesKeepsTheList)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    const std::string list = dir.File("recently-used.xbel");
    WriteWholeFile(list, kOthers);
    // Mode 0500 still lets the list be read but forbids making, renaming or deleting entries in
    // the folder. The permission is given back right after the call, since the folder could not be
    // emptied without it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    EXPECT_EQ(RecentlyUsedList::Record(list, Doc("/d/x.zvd")), RecentlyUsedList::NotWritten);
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(list), kOthers);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}
