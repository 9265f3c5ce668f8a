// Delayed routines and delayed calls in scaled game time.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/core/world.h"

namespace {

// The meaning of marks depends on the routine: game times in most, frame numbers in
// timed_then_short, and the plain labels -1 and -2 in deactivate_self_after.
class Waiter : public host::Component {
public:
    std::vector<double> marks;
    int steps_done = 0;

    host::Routine wait_then_mark(double seconds) {
        co_await host::wait(seconds);
        marks.push_back(host::time().time);
    }
    // Counts into storage that outlives the component.
    host::Routine wait_then_count(double seconds, int* count) {
        co_await host::wait(seconds);
        ++*count;
    }
    // Each wait is asked for only after the one before has resumed, so any lateness carried from
    // wait to wait would add up in the final mark.
    host::Routine chain(int count, double each) {
        for (int i = 0; i < count; ++i) {
            co_await host::wait(each);
            ++steps_done;
        }
        marks.push_back(host::time().time);
    }
    host::Routine mark_now_then_wait() {
        marks.push_back(host::time().time);
        co_await host::wait(1);
        marks.push_back(host::time().time);
    }
    // A timed wait, then waits too short to count, each of which still takes a frame.
    host::Routine timed_then_short(double seconds, double short_wait) {
        co_await host::wait(seconds);
        marks.push_back(static_cast<double>(host::time().frame));
        for (int i = 0; i < 2; ++i) {
            co_await host::wait(short_wait);
            marks.push_back(static_cast<double>(host::time().frame));
        }
    }
    host::Routine deactivate_self_after(double seconds) {
        co_await host::wait(seconds);
        // Deactivating the object does not cut off the code that is running: the routine goes on
        // to its next co_await, so -1 is still recorded.
        object().set_active(false);
        marks.push_back(-1);
        co_await host::wait(seconds);
        marks.push_back(-2);  // never reached: the object went inactive
    }
};

class Routines : public ::testing::Test {
protected:
    // The scene goes through one frame before the test body, so tests measure from the current
    // time or frame and not from zero.
    void SetUp() override {
        world.register_scene("Test", [this](host::Scene& scene, std::string&) {
            holder = &scene.create_object("Holder");
            waiter = &holder->add<Waiter>();
            return true;
        });
        ASSERT_TRUE(world.load_scene_now("Test"));
        world.step();
    }
    // Needs at least one mark, since back() on an empty vector is undefined; the callers assert
    // the count first.
    double elapsed_since(double start) const { return waiter->marks.back() - start; }

    host::World world;
    host::GameObject* holder = nullptr;
    Waiter* waiter = nullptr;
};

// No step is taken between start and check, so the first mark can only come from start_routine
// itself.
TEST_F(Routines, StartingRunsAtOnceUpToTheFirstWait) {
    const double start = world.time().time;
    waiter->start_routine(waiter->mark_now_then_wait());
    ASSERT_EQ(waiter->marks.size(), 1u);
    EXPECT_DOUBLE_EQ(waiter->marks[0], start);
}

TEST_F(Routines, TwoSecondWaitTakesTwoSecondsHoldsWhilePausedAndResumes) {
    world.set_frame_time(0.01f);
    const double start = world.time().time;
    waiter->start_routine(waiter->wait_then_mark(2));
    world.step_frames(100);  // 1 s
    world.set_time_scale(0);
    world.step_frames(500);  // paused: game time stands still
    EXPECT_TRUE(waiter->marks.empty());
    world.set_time_scale(1);
    world.step_frames(99);
    EXPECT_TRUE(waiter->marks.empty());
    world.step();
    ASSERT_EQ(waiter->marks.size(), 1u);
    EXPECT_NEAR(elapsed_since(start), 2.0, 1e-6);
}

// Fifty waits of 0.04 s should take 2 s at any frame rate. If each wait were counted from the
// frame that resumed the last one, frames of 0.1 s would stretch the chain to 5 s. Counting from
// the previous deadline keeps the end less than one frame late.
TEST_F(Routines, ChainsOfShortWaitsDoNotDriftWithTheFrameRate) {
    for (float frame_time : {1.f / 60.f, 1.f / 30.f, 0.01f, 0.1f}) {
        waiter->marks.clear();
        world.set_frame_time(frame_time);
        const double start = world.time().time;
        waiter->start_routine(waiter->chain(50, 0.04f));
        // The cap ends the loop if the chain never finishes; even at 0.01 s a frame it allows 20
        // s.
        for (int i = 0; i < 2000 && waiter->marks.empty(); ++i) world.step();
        ASSERT_EQ(waiter->marks.size(), 1u) << frame_time;
        EXPECT_GE(elapsed_since(start), 2.0 - 1e-5) << frame_time;
        EXPECT_LT(elapsed_since(start), 2.0 + frame_time + 1e-5) << frame_time;
    }
}

// Even a wait of 0 suspends the routine, so code after it does not run inside start_routine.
TEST_F(Routines, ARoutineResumesNoEarlierThanTheNextFrame) {
    waiter->start_routine(waiter->wait_then_mark(0));
    EXPECT_TRUE(waiter->marks.empty());
    world.step();
    EXPECT_EQ(waiter->marks.size(), 1u);
}

// Zero, a tiny and a negative wait behave alike. At 60 Hz the 0.5 s wait ends 30 frames on, and
// the two short ones then take frames 31 and 32 instead of being caught up within the same pass.
TEST_F(Routines, WaitsOfNoTimeTakeAFrameEachEvenAfterATimedWait) {
    for (double short_wait : {0.0, 1e-7, -1.0}) {
        SCOPED_TRACE(short_wait);
        waiter->marks.clear();
        const auto start = static_cast<double>(world.time().frame);
        waiter->start_routine(waiter->timed_then_short(0.5, short_wait));
        world.step_frames(40);
        EXPECT_EQ(waiter->marks, (std::vector<double>{start + 30, start + 31, start + 32}));
    }
    // A call after no time, asked for between frames, runs in the next frame and only once.
    int calls = 0;
    waiter->call_later(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    // Three frames where one would do, so a call that repeated itself would be counted.
    world.step_frames(3);
    EXPECT_EQ(calls, 1);
}

// A disabled component's routine still resumes and leaves one mark. Deactivating the object ends
// the second routine for good, so the count stays at 1 after 60 more frames.
TEST_F(Routines, DisablingTheComponentKeepsItsRoutinesDeactivatingTheObjectStopsThem) {
    waiter->start_routine(waiter->wait_then_mark(0.5));
    waiter->set_enabled(false);
    world.step_frames(40);
    EXPECT_EQ(waiter->marks.size(), 1u);

    waiter->set_enabled(true);
    waiter->start_routine(waiter->wait_then_mark(0.5));
    holder->set_active(false);
    holder->set_active(true);  // reactivation does not bring it back
    world.step_frames(60);
    EXPECT_EQ(waiter->marks.size(), 1u);
}

// Every case strikes while a 0.5 s wait is pending. The delayed destruction falls at 0.2 s, still
// before the deadline, and the two parent cases show that the effect reaches down to a child's
// routines.
TEST_F(Routines, ARoutineDiesWithItsComponentItsObjectOrAnAncestor) {
    struct Case {
        const char* what;
        std::function<void(host::World&, host::GameObject& parent, host::GameObject& holder,
                           Waiter& waiter)>
            end;
    };
    const Case cases[] = {
        {"the component destroyed",
         [](host::World& w, host::GameObject&, host::GameObject&, Waiter& c) { w.destroy(c); }},
        {"its object destroyed",
         [](host::World& w, host::GameObject&, host::GameObject& o, Waiter&) { w.destroy(o); }},
        {"its object destroyed later", [](host::World& w, host::GameObject&, host::GameObject& o,
                                          Waiter&) { w.destroy(o, 0.2); }},
        {"the parent destroyed",
         [](host::World& w, host::GameObject& p, host::GameObject&, Waiter&) { w.destroy(p); }},
        {"the parent deactivated", [](host::World&, host::GameObject& p, host::GameObject&,
                                      Waiter&) { p.set_active(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own parent and child, because ending one would spoil the shared
        // holder for the next.
        host::GameObject& parent = world.scene().create_object("Parent");
        host::GameObject& child = parent.create_child("Child");
        Waiter& doomed = child.add<Waiter>();
        // Taken before the routine starts, so returning to this number shows that the scheduler
        // dropped the entry and did not merely skip resuming it.
        const auto before = world.scheduler().pending();
        int resumed = 0;
        doomed.start_routine(doomed.wait_then_count(0.5, &resumed));
        c.end(world, parent, child, doomed);
        // doomed may be destroyed from here on, so the result is read from the local counter and
        // not from the component.
        world.step_frames(60);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(world.scheduler().pending(), before);
    }
}

// Here the routine is stopped from within its own running code, and not from outside as in the
// cases above. The 30 frames, half a second, pass both 0.1 s waits, so a routine that lived on
// would have added -2.
TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectStopsSafely) {
    waiter->start_routine(waiter->deactivate_self_after(0.1));
    world.step_frames(30);
    EXPECT_EQ(waiter->marks, (std::vector<double>{-1}));
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

TEST_F(Routines, RoutinesOnInactiveObjectsAreRefusedWithALogLine) {
    // The capture has to exist before the routine is started, or the refusal's log line would be
    // missed.
    host::LogCapture log;
    holder->set_active(false);
    waiter->start_routine(waiter->wait_then_mark(0.1));
    EXPECT_TRUE(log.contains("routine not started"));
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

// One second is 60 frames, so nothing has run after 59. The check comes after 61, which leaves one
// frame for rounding in the summed frame times.
TEST_F(Routines, DelayedCallsRunOnTheSameClockAndDieWithTheirOwner) {
    int calls = 0;
    waiter->call_later(1.0, [&] { ++calls; });
    world.step_frames(59);
    EXPECT_EQ(calls, 0);
    world.step_frames(2);
    EXPECT_EQ(calls, 1);

    waiter->call_later(1.0, [&] { ++calls; });
    holder->set_active(false);  // deactivation does not cancel a delayed call
    world.step_frames(61);
    EXPECT_EQ(calls, 2);

    // Destroying just the component, with its object still active, is enough to drop the call, so
    // the count stays at 2.
    holder->set_active(true);
    waiter->call_later(1.0, [&] { ++calls; });
    world.destroy(*waiter);
    world.step_frames(61);
    EXPECT_EQ(calls, 2);
}

// The waiter belongs to the scene being replaced, so after the load the test asks only the
// scheduler.
TEST_F(Routines, ASceneLoadStopsEveryRoutine) {
    waiter->start_routine(waiter->wait_then_mark(0.5));
    world.register_scene("Empty", [](host::Scene&, std::string&) { return true; });
    ASSERT_TRUE(world.load_scene_now("Empty"));
    world.step_frames(60);
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

}  // namespace

namespace {

// Writes labels into a vector owned by the caller, which has to outlive every routine started with
// it.
class Orderly : public host::Component {
public:
    host::Routine mark_after(double seconds, int label, std::vector<int>* out) {
        co_await host::wait(seconds);
        out->push_back(label);
    }
};

// Five routines are started out of deadline order. One frame of 0.5 s passes the deadlines of
// labels 1 to 4 together, so their order comes from the scheduler alone: by deadline, and for the
// two at 0.30 by which started first.
TEST(RoutineOrder, DueRoutinesResumeByDeadlineThenStartOrderAndLongWaitsArrive) {
    host::World world;
    Orderly* o = nullptr;
    world.register_scene("O", [&](host::Scene& s, std::string&) {
        o = &s.create_object("O").add<Orderly>();
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("O"));
    world.set_frame_time(0.5f);  // several deadlines fall due in one frame
    std::vector<int> order;
    o->start_routine(o->mark_after(0.30, 3, &order));
    o->start_routine(o->mark_after(0.10, 1, &order));
    o->start_routine(o->mark_after(0.30, 4, &order));  // same deadline, started later
    o->start_routine(o->mark_after(0.20, 2, &order));
    o->start_routine(o->mark_after(40.0, 5, &order));  // past the near-term calendar's reach
    world.step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    // With the first step this makes 79 frames, or 39.5 s, so the 40 s wait must still be pending.
    // The 80th frame reaches its deadline.
    world.step_frames(78);  // 39.5 s
    EXPECT_EQ(order.size(), 4u);
    world.step_frames(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace

namespace {

// Chains of timed waits checked against the rule they must keep, whatever the frames do: each
// wait resumes in the first routine pass whose game time reaches its deadline (the deadline
// counted from the previous one), never in the frame the chain started in, and the resumes of
// one pass come in deadline order, then start order.
class Chained : public host::Component {
public:
    // The deadline is worked out by the routine itself and not asked of the scheduler, so the
    // order check does not rely on the scheduler's own bookkeeping.
    struct Resume {
        std::uint64_t frame;
        double deadline;
        int id;
        std::size_t step;
    };
    // The waits are taken by value, because the coroutine outlives the caller's vector; a
    // reference would dangle after the first suspension. The out vector is only pointed to and
    // must live as long as the routine.
    host::Routine run(int id, std::vector<double> waits, std::vector<Resume>* out) {
        double deadline = host::time().time;
        for (std::size_t step = 0; step < waits.size(); ++step) {
            co_await host::wait(waits[step]);
            // Adds to the previous deadline and not to the current time. Waits of 0.05 and 0.25
            // started at 10 have deadlines 10.05 and 10.30, however late the first one resumed.
            deadline += waits[step];
            out->push_back({host::time().frame, deadline, id, step});
        }
    }
};

// What is needed to predict a chain's resumes without looking at the scheduler: where it began and
// which waits it was given.
struct Started {
    int id;
    std::uint64_t frame;
    double time;
    std::vector<double> waits;
};

// How the frames go: how long each frame is, at which time scale.
struct FrameShape {
    // Printed nowhere as it stands; the suite's name function below turns it into the test's name,
    // so it must stay distinct among the shapes.
    const char* what;
    std::function<void(host::World& world, int frame, std::mt19937& random)> step;
};

class TimedWaitRule : public ::testing::TestWithParam<FrameShape> {};

// Works in two halves. The first runs random chains for 3000 frames, noting when each frame
// happened and when each wait resumed. The second replays the rule over those frame times alone
// and compares frame by frame, then checks the order within each frame.
TEST_P(TimedWaitRule, EveryWaitResumesInTheFirstPassThatReachesItsDeadlineInOrder) {
    host::World world;
    Chained* chained = nullptr;
    world.register_scene("C", [&](host::Scene& s, std::string&) {
        chained = &s.create_object("C").add<Chained>();
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("C"));
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Few distinct lengths, so equal deadlines are common; some past the calendar's reach.
    const double lengths[] = {1.0 / 60, 0.05, 0.25, 0.25, 0.5, 1, 1, 2.5, 20, 40};
    std::vector<Started> started;
    std::vector<Chained::Resume> resumes;
    // Maps each frame number to its game time, beginning with the frame in force before the loop.
    // In a pause several frames share one time.
    std::map<std::uint64_t, double> frame_time{{world.time().frame, world.time().time}};
    for (int frame = 0; frame < 3000; ++frame) {
        // Start a few chains between frames, several at once now and then.
        const int starts =
            frame < 2400 && random() % 8 == 0 ? 1 + static_cast<int>(random() % 4) : 0;
        // A batch of one to four chains shares a start time, which makes equal deadlines likely.
        // None start from frame 2400 on, leaving 600 frames for pending waits to come due.
        for (int i = 0; i < starts; ++i) {
            std::vector<double> waits(1 + random() % 4);
            for (double& wait : waits) wait = lengths[random() % std::size(lengths)];
            // The id is the index into started, so a smaller id means an earlier start; the tie
            // check at the end depends on this.
            const int id = static_cast<int>(started.size());
            started.push_back({id, world.time().frame, world.time().time, waits});
            chained->start_routine(chained->run(id, waits, &resumes));
        }
        GetParam().step(world, frame, random);
        frame_time[world.time().frame] = world.time().time;
    }

    // What the rule says, from the times the frames had.
    std::map<std::pair<int, std::size_t>, std::uint64_t> expected;
    std::size_t waits = 0;
    for (const Started& s : started) {
        double deadline = s.time;
        // A chain may not resume in the frame it started in, even if its deadline has already been
        // reached.
        std::uint64_t earliest = s.frame + 1;
        for (std::size_t step = 0; step < s.waits.size(); ++step, ++waits) {
            deadline += s.waits[step];
            // Looks for the first allowed frame whose time reaches the deadline, with 1e-7 of
            // slack for rounding. At a steady 60 Hz, a 0.05 s wait begun in frame 10 is expected
            // in frame 13.
            auto it = frame_time.lower_bound(earliest);
            while (it != frame_time.end() && it->second + 1e-7 < deadline) ++it;
            // Later waits of the same chain cannot resume either, so the whole chain is left. The
            // break also skips the increment, so waits counts only the predicted resumes.
            if (it == frame_time.end()) break;  // still waiting when the run ends
            expected[{s.id, step}] = it->first;
            earliest = it->first;  // a chain may catch up within one pass
        }
    }
    // Guards against a run with so few resumes that the comparison would prove little.
    ASSERT_GT(waits, 1000u);
    // Equal counts rule out a resume that was lost or one too many; the loop then checks that each
    // fell in its right frame.
    ASSERT_EQ(resumes.size(), expected.size());
    for (std::size_t i = 0; i < resumes.size(); ++i) {
        const Chained::Resume& r = resumes[i];
        // A resume nobody predicted makes operator[] insert frame 0, which no resume can have
        // since they all come after their start frame, so it fails here.
        EXPECT_EQ(r.frame, (expected[{r.id, r.step}])) << "chain " << r.id << " wait " << r.step;
        // Comparing neighbours is enough to order the whole frame. The lengths are all positive,
        // so one chain's deadlines strictly rise and two resumes of it in one frame are never
        // taken for a tie.
        if (i > 0 && resumes[i - 1].frame == r.frame) {
            const Chained::Resume& before = resumes[i - 1];
            EXPECT_TRUE(before.deadline < r.deadline ||
                        (before.deadline == r.deadline && before.id < r.id))
                << "frame " << r.frame << ": chain " << before.id << " before chain " << r.id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TimedWaitRule,
    ::testing::Values(
        FrameShape{"a fixed 60 Hz", [](host::World& w, int, std::mt19937&) { w.step(); }},
        FrameShape{"the frame length changing while waits are pending",
                   [](host::World& w, int frame, std::mt19937&) {
                       const float lengths[] = {1.f / 60, 1.f / 30, 0.1f, 1.f / 144, 0.5f};
                       // The length changes every 300 frames and the five lengths go round twice
                       // in 3000: frame 900 selects index 3, 1/144 s. Waits already pending must
                       // keep their deadlines through the change.
                       if (frame % 300 == 0) w.set_frame_time(lengths[frame / 300 % 5]);
                       w.step();
                   }},
        FrameShape{"the time scale changing, pauses included",
                   [](host::World& w, int frame, std::mt19937&) {
                       const float scales[] = {1, 0.5f, 0, 2, 1, 0.1f, 8, 0, 1, 0.25f};
                       // Every 200 frames the next scale applies, so frames 400 to 599 run at
                       // scale 0. Game time stands still there and no timed wait may fall due.
                       if (frame % 200 == 0) w.set_time_scale(scales[frame / 200 % 10]);
                       w.step();
                   }},
        FrameShape{"frames of a window's uneven lengths",
                   [](host::World& w, int, std::mt19937& random) {
                       // About one frame in a hundred lasts 0.4 s; the others last between 14 and
                       // 18.9 ms, since the remainder 0 to 49 adds up to 4.9 to the 14.
                       const int hitch = static_cast<int>(random() % 100);
                       w.step(hitch == 0 ? 0.4f
                                         : (14 + static_cast<float>(random() % 50) / 10) / 1000);
                   }}),
    [](const ::testing::TestParamInfo<FrameShape>& info) {
        std::string name;
        // GoogleTest does not accept spaces or punctuation in a parameter's name, so they are
        // dropped: "a fixed 60 Hz" becomes afixed60Hz. The cast is needed because isalnum is
        // undefined for negative char values.
        for (const char* c = info.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

}  // namespace
