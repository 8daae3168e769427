#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/input/ForceFeedbackEffect.h"
#include "engine/input/InputDeviceList.h"
#include "engine/input/InputEventLog.h"
#include "engine/input/InputResult.h"
#include "engine/input/MotionTake.h"
#include "engine/input/SdlPad.h"
#include "engine/input/X11InputEvents.h"

namespace qel {

namespace {

TEST(InputResult, NamesAndTheStepMessageForm) {
  EXPECT_EQ(InputErrorName(kInputUnplugged), "INPUT_E_UNPLUGGED");
  EXPECT_EQ(InputErrorName(kInputNoDisplay), "INPUT_E_NODISPLAY");
  EXPECT_EQ(InputErrorName(static_cast<InputResult>(0x8123ABCDu)), "0x8123ABCD");
  EXPECT_EQ(InputErrorText(kInputFailed, ""), "INPUT_E_FAIL");
  EXPECT_EQ(InputStepMessage("EnumGamePads failed", kInputFailed, "no access"),
            "EnumGamePads failed\nINPUT_E_FAIL: no access");
}

TEST(InputDeviceList, DevicesBeyondTheCapacityAreNotListed) {
  InputDeviceList keyboards(2);
  for (const char* name : {"first", "second", "third"}) {
    InputDeviceInstance d;
    d.instanceName = name;
    keyboards.Add(d);
  }
  EXPECT_EQ(keyboards.Count(), 2);
  EXPECT_TRUE(keyboards.Full());
  EXPECT_EQ(keyboards.NameAt(1), "second");
  EXPECT_EQ(keyboards.NameAt(2), "");
  EXPECT_EQ(keyboards.NameAt(-1), "");
  EXPECT_EQ(keyboards.At(2), nullptr);
  keyboards.m_selected = 1;
  keyboards.Clear();
  EXPECT_EQ(keyboards.Count(), 0);
  EXPECT_EQ(keyboards.m_selected, -1);
}

TEST(ForceFeedbackEffect, TheTestEffectIsAOneSecondWaveTowardsTenTen) {
  SDL_HapticEffect effect;
  ASSERT_TRUE(MakeForceFeedbackTestEffect(SDL_HAPTIC_SINE | SDL_HAPTIC_GAIN, 2, &effect));
  EXPECT_EQ(effect.type, SDL_HAPTIC_SINE);
  EXPECT_EQ(effect.periodic.length, 1000u);
  EXPECT_EQ(effect.periodic.period, 100u);
  EXPECT_EQ(effect.periodic.magnitude, 6553);  // 2000 of 10000
  EXPECT_EQ(effect.periodic.offset, 0);
  EXPECT_EQ(effect.periodic.phase, 0);
  EXPECT_EQ(effect.periodic.delay, 0);
  EXPECT_EQ(effect.periodic.direction.type, SDL_HAPTIC_CARTESIAN);
  EXPECT_EQ(effect.periodic.direction.dir[0], 10);
  EXPECT_EQ(effect.periodic.direction.dir[1], 10);
  ASSERT_TRUE(MakeForceFeedbackTestEffect(SDL_HAPTIC_SINE, 1, &effect));
  EXPECT_EQ(effect.periodic.direction.dir[1], 0);  // one force axis only
  EXPECT_FALSE(MakeForceFeedbackTestEffect(SDL_HAPTIC_CONSTANT | SDL_HAPTIC_RAMP, 2, &effect));
}

TEST(SdlPad, HatPositionsBecomePointsOfView) {
  EXPECT_EQ(PovFromHat(SDL_HAT_CENTERED), 0xFFFFFFFFu);
  EXPECT_EQ(PovFromHat(SDL_HAT_UP), 0u);
  EXPECT_EQ(PovFromHat(SDL_HAT_RIGHTUP), 4500u);
  EXPECT_EQ(PovFromHat(SDL_HAT_RIGHT), 9000u);
  EXPECT_EQ(PovFromHat(SDL_HAT_DOWN), 18000u);
  EXPECT_EQ(PovFromHat(SDL_HAT_LEFTUP), 31500u);
  EXPECT_EQ(PovFromHat(SDL_HAT_UP | SDL_HAT_DOWN), 0xFFFFFFFFu);  // impossible: centred
}

struct WheelCase {
  const char* name;
  int button;
  bool emulated;
  int notches;
};

class RawWheelButton : public ::testing::TestWithParam<WheelCase> {};

// A wheel with a scroll valuator also sends the server's made-up presses of
// buttons 4 and 5; the valuator already counted that notch.
TEST_P(RawWheelButton, CountsOnlyTheWheelButtonsTheDeviceItselfPressed) {
  EXPECT_EQ(WheelNotchesOfRawButton(GetParam().button, GetParam().emulated), GetParam().notches);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RawWheelButton,
                         ::testing::Values(WheelCase{"Away", 4, false, 1}, WheelCase{"Towards", 5, false, -1},
                                           WheelCase{"AwayMadeUp", 4, true, 0}, WheelCase{"TowardsMadeUp", 5, true, 0},
                                           WheelCase{"Left", 1, false, 0}, WheelCase{"Horizontal", 6, false, 0},
                                           WheelCase{"OtherHorizontal", 7, false, 0}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// Movement taken out of the log's sum in whole counts: fractions wait for
// the next take, in both directions, and the take stops at the int32 range
// without losing the rest.
TEST(MotionTake, TakesWholeCountsAndKeepsTheRest) {
  InputEventLog log;
  MotionTake take;
  const auto add = [&](double dx) { log.AddMotion(dx, 0, 0, 1); };
  const auto taken = [&] { return take.TakeUpTo(log.Motion()).counts[0]; };
  add(2.75);
  EXPECT_EQ(taken(), 2);
  add(0.5);
  EXPECT_EQ(taken(), 1);  // 0.75 + 0.5
  EXPECT_EQ(taken(), 0);  // 0.25 left
  add(-1.5);
  EXPECT_EQ(taken(), -1);  // -1.25 taken towards 0
  add(0.25);
  EXPECT_EQ(taken(), 0);  // exactly 0 left
  add(3e9);
  EXPECT_EQ(taken(), 2147483647);
  EXPECT_EQ(taken(), 3000000000 - 2147483647);
  add(std::nan(""));
  EXPECT_EQ(taken(), 0);
  add(5);
  take.DropUpTo(log.Motion());
  EXPECT_EQ(taken(), 0);
}

// Each axis on its own, with the time of the latest movement taken.
TEST(MotionTake, AxesAndTheTimeOfTheLatestMovement) {
  InputEventLog log;
  MotionTake take;
  log.AddMotion(3, -4, 0, 100);
  log.AddMotion(1, 0, 120, 250);
  const MotionTake::Whole whole = take.TakeUpTo(log.Motion());
  EXPECT_EQ(whole.counts[0], 4);
  EXPECT_EQ(whole.counts[1], -4);
  EXPECT_EQ(whole.counts[2], 120);
  EXPECT_EQ(whole.latestNs, 250);
  EXPECT_EQ(take.TakeUpTo(log.Motion()).latestNs, 0) << "nothing moved since";
}

// A reader that steps takes the movement only up to a press it stepped; a
// take up to a point another reader has passed takes nothing; the movement
// after the press stays for the next take.
TEST(MotionTake, UpToASumKeptWithAnEvent) {
  InputEventLog log;
  MotionTake take;
  log.AddMotion(5, 0, 0, 1);
  log.Add(InputEventStamp{2, true, InputSource::kMouseButton, 0});
  log.AddMotion(7, 0, 0, 3);
  InputEventStamp press;
  InputMotion beforePress;
  ASSERT_TRUE(log.At(0, &press, &beforePress));
  EXPECT_EQ(beforePress.count, 1u);
  EXPECT_EQ(take.TakeUpTo(beforePress).counts[0], 5);
  EXPECT_EQ(take.TakeUpTo(log.Motion()).counts[0], 7);
  EXPECT_EQ(take.TakeUpTo(beforePress).counts[0], 0) << "taken already, and further";
}

// The input thread adds while a reader takes: every count arrives once.
TEST(MotionTake, AddsDuringTakesAreNeverLost) {
  InputEventLog log;
  MotionTake take;
  constexpr int kAdds = 200000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kAdds; ++i) log.AddMotion(i % 2 == 0 ? 1.5 : 0.5, 0, 0, i);
    done = true;
  });
  int64_t taken = 0;
  while (!done) taken += take.TakeUpTo(log.Motion()).counts[0];
  writer.join();
  taken += take.TakeUpTo(log.Motion()).counts[0];
  EXPECT_EQ(taken, kAdds);
}

// Movement and presses written one after the other: a reader that takes the
// count of events with the sum never gets movement made after an event it
// was not counted with, nor misses movement made before the last counted.
TEST(InputEventLog, TheSumTakenWithTheCountHoldsNoMovementOfLaterEvents) {
  InputEventLog log;
  constexpr uint64_t kEvents = 100000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (uint64_t i = 0; i < kEvents; ++i) {
      log.AddMotion(1, 0, 0, static_cast<int64_t>(i));
      log.Add(InputEventStamp{static_cast<int64_t>(i), i % 2 == 0, InputSource::kKey, 9});
    }
    done = true;
  });
  int wrong = 0;
  while (!done) {
    InputMotion motion;
    const uint64_t count = log.CountWithMotion(&motion);
    // Event n has the n + 1 movements before it.
    if (motion.count < count || motion.count > count + 1) ++wrong;
    if (motion.units[0] != static_cast<int64_t>(motion.count) * kMotionUnit) ++wrong;
  }
  writer.join();
  EXPECT_EQ(wrong, 0);
  InputEventStamp e;
  InputMotion before;
  ASSERT_TRUE(log.At(kEvents - 1, &e, &before));
  EXPECT_EQ(before.count, kEvents);
}

}  // namespace

}  // namespace qel
