// Server-sent events: fields, line ends split across chunks, comments, the retry delay, limits.
#include "platform/desktop/EventStreamParser.h"

#include <gtest/gtest.h>

namespace {

// Feeds event stream text to EventStreamParser and checks the events, the retry delay and the size
// limit. Parse sends a stream whole or byte by byte, and the table runs each case both ways, so a
// line end split between two chunks must change nothing. The parser carries unfinished input from
// one Feed to the next, so each case gets a new one.
std::vector<ServerEvent> Parse(const std::string& stream, bool oneByteAtATime,
                               EventStreamParser& parser) {
    std::vector<ServerEvent> events;
    if (!oneByteAtATime) {
        EXPECT_TRUE(parser.Feed(stream, events));
        return events;
    }
    for (char c : stream)
        EXPECT_TRUE(parser.Feed(std::string_view(&c, 1), events));
    return events;
}

TEST(EventStreamParserTest, EventsFromAnyChunking) {
    struct Case {
        const char* what;
        std::string stream;
        std::vector<std::pair<std::string, std::string>> events;
    };
    // In the second case a lone CR ends a line, so the second CR is the blank line that completes
    // the event, while CR LF counts as one end and not two. The event name lasts for one event:
    // the next falls back to message.
    const Case cases[] = {
        {"put", "event: put\ndata: {\"path\":\"/\"}\n\n", {{"put", "{\"path\":\"/\"}"}}},
        {"CR LF and CR",
         "event: patch\r\ndata: 1\r\rdata: 2\r\n\r\n",
         {{"patch", "1"}, {"message", "2"}}},
        {"data lines join", "data: a\ndata:b\ndata\n\n", {{"message", "a\nb\n"}}},
        {"comments and unknown fields",
         ": ping\nid: 7\nfoo: bar\nevent: keep-alive\ndata: null\n\n",
         {{"keep-alive", "null"}}},
        {"no data, no event", "event: put\n\n", {}},
        {"unfinished event waits", "event: put\ndata: 1\n", {}},
    };
    for (const Case& c : cases)
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bytewise ? " bytewise" : ""));
            EventStreamParser parser(1024);
            auto events = Parse(c.stream, bytewise, parser);
            ASSERT_EQ(events.size(), c.events.size());
            for (size_t i = 0; i < events.size(); ++i) {
                EXPECT_EQ(events[i].event, c.events[i].first);
                EXPECT_EQ(events[i].data, c.events[i].second);
            }
        }
}

TEST(EventStreamParserTest, RetryTakesOnlyWholeNumbers) {
    EventStreamParser parser(1024);
    std::vector<ServerEvent> events;
    parser.Feed("retry: 250\n", events);
    EXPECT_EQ(parser.retryMs(), 250);
    // Text, a negative number and an empty value are each ignored, so the 250 from before stays.
    parser.Feed("retry: soon\nretry: -5\nretry:\n", events);
    EXPECT_EQ(parser.retryMs(), 250);
}

TEST(EventStreamParserTest, OversizedEventStopsTheStream) {
    EventStreamParser parser(64);
    std::vector<ServerEvent> events;
    // No line end is sent, so the limit has to apply to a line still being collected.
    EXPECT_FALSE(parser.Feed("data: " + std::string(100, 'x'), events));
    EventStreamParser lines(64);
    // Each line has 46 bytes and fits into 64 alone; only the two together go over.
    EXPECT_FALSE(
        lines.Feed("data: " + std::string(40, 'x') + "\ndata: " + std::string(40, 'y'), events))
        << "the limit counts the whole event, not one line";
}

}  // namespace
