#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "network/net_component.h"

namespace {

class Recorder {
public:
    explicit Recorder(TNetComponent& component) {
        component.OnWorkBegin = [this](TNetComponent& s, TWorkMode m, std::int64_t n) { Add(s, m, "begin", n); };
        component.OnWork = [this](TNetComponent& s, TWorkMode m, std::int64_t n) { Add(s, m, "work", n); };
        component.OnWorkEnd = [this](TNetComponent& s, TWorkMode m) { Add(s, m, "end", -1); };
    }
    std::vector<std::string> events;
    std::vector<TNetComponent*> senders;

private:
    void Add(TNetComponent& sender, TWorkMode mode, const char* what, std::int64_t n) {
        std::string event = std::string(mode == TWorkMode::wmRead ? "read " : "write ") + what;
        if (n >= 0) event += " " + std::to_string(n);
        events.push_back(event);
        senders.push_back(&sender);
    }
};

TEST(WorkCounters, NestedSpansReportOneRunningCount) {
    TNetComponent component;
    Recorder recorder(component);
    component.DoWork(TWorkMode::wmRead, 5);  // outside a span: nothing
    component.BeginWork(TWorkMode::wmRead, 100);
    component.DoWork(TWorkMode::wmRead, 10);
    component.BeginWork(TWorkMode::wmRead, 40);
    component.DoWork(TWorkMode::wmRead, 40);
    component.EndWork(TWorkMode::wmRead);
    component.DoWork(TWorkMode::wmWrite, 7);  // the other direction has no span open
    component.EndWork(TWorkMode::wmRead);
    component.EndWork(TWorkMode::wmRead);  // one too many: ignored
    component.BeginWork(TWorkMode::wmRead, 0);
    component.DoWork(TWorkMode::wmRead, 1);

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"read begin 100", "read work 10", "read work 50",
                                                         "read end", "read begin 0", "read work 1"}));
}

TEST(WorkCounters, ForwardedToTheWorkTargetWhichIsTheSender) {
    TNetComponent client;
    TNetComponent handler;
    handler.SetWorkTarget(&client);
    Recorder clientEvents(client);
    Recorder handlerEvents(handler);

    handler.BeginWork(TWorkMode::wmWrite, 3);
    handler.DoWork(TWorkMode::wmWrite, 3);
    handler.EndWork(TWorkMode::wmWrite);

    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"write begin 3", "write work 3", "write end"}));
    EXPECT_EQ(clientEvents.senders, std::vector<TNetComponent*>(3, &client));
    EXPECT_TRUE(handlerEvents.events.empty());
}

TEST(WorkSpan, EndsOnEveryWayOutAndKeepsTheFirstFailure) {
    TNetComponent component;
    Recorder recorder(component);
    component.OnWorkEnd = [&](TNetComponent&, TWorkMode) {
        recorder.events.push_back("end");
        throw Exception(u"from the end handler");
    };
    try {
        TWorkSpan span(component, TWorkMode::wmRead, 9);
        throw Exception(u"in the transfer");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"in the transfer");
    }
    EXPECT_THROW({ TWorkSpan span(component, TWorkMode::wmRead, 1); }, Exception) << "a normal end may raise";
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"read begin 9", "end", "read begin 1", "end"}));

    component.OnWorkBegin = [](TNetComponent&, TWorkMode, std::int64_t) { throw Exception(u"refused"); };
    EXPECT_THROW({ TWorkSpan span(component, TWorkMode::wmRead, 2); }, Exception);
    recorder.events.clear();
    component.OnWork = [&](TNetComponent&, TWorkMode, std::int64_t n) { recorder.events.push_back(std::to_string(n)); };
    component.DoWork(TWorkMode::wmRead, 4);
    EXPECT_TRUE(recorder.events.empty()) << "a failed begin leaves no span open";
}

}  // namespace
