// The backend-neutral class library: ownership, the picker's value, labels that fit their
// text, events and their errors, the title, density and the process around the program.
#include "Program.h"
#include "SysUtils.h"
#include "TestForms.h"

#include <gmock/gmock.h>

using FakeBackend::State;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Tracked : public TComponent {
public:
  Tracked(TComponent* Owner, std::vector<std::string>& Log, std::string Name)
      : TComponent(Owner), log_(Log) {
    SetName(std::move(Name));
  }
  ~Tracked() override { log_.push_back(Name()); }

private:
  std::vector<std::string>& log_;
};

TEST(Ownership, OwnerDestroysWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> log;
  {
    TComponent owner(nullptr);
    for (const char* name : {"first", "second", "third"})
      owner.InsertComponent(std::make_unique<Tracked>(&owner, log, name));
    EXPECT_EQ(owner.FindComponent("second")->Name(), "second");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_THAT(log, ElementsAre("third", "second", "first"));
}

TEST(Ownership, OnlyTheOwnerItWasMadeForTakesAComponent) {
  TComponent owner(nullptr), other(nullptr);
  EXPECT_THROW(owner.InsertComponent(std::make_unique<TComponent>(&other)), EInvalidOperation);
}

class PickerTest : public ClassLibraryTest {
protected:
  TProbeForm* form = nullptr;
  void SetUp() override {
    ClassLibraryTest::SetUp();
    Application->CreateForm(form);
  }
};

TEST_F(PickerTest, DateAndTimeTogetherGiveTheOneDescribedValue) {
  TDateTimePicker& picker = *form->Picker1;
  EXPECT_EQ(picker.Date(), 36693.25);
  picker.SetDate(36000.9);
  EXPECT_EQ(picker.Date(), 36000.25); // the day changes, the time of day stays
  picker.SetTime(0.5);
  EXPECT_EQ(picker.Date(), 36000.5); // the time of day changes, the day stays
  picker.SetDate(-2.0);
  EXPECT_EQ(picker.Date(), -2.5); // before day 0 the time is subtracted
  EXPECT_EQ(State().Values["Picker1"], (TCalendarTime{{1899, 12, 28}, {12, 0, 0, 0}}));
}

TEST_F(PickerTest, UserChangeOfATimeKeepsTheDayAndTakesWholeMilliseconds) {
  TDateTimePicker& picker = *form->Picker1;
  // The control may carry any date along with the time the user set.
  picker.UserChanged({{1999, 1, 1}, {10, 30, 15, 0}});
  EXPECT_EQ(picker.Date(), 36693 + (10 * 3'600'000 + 30 * 60'000 + 15 * 1'000) / 86'400'000.0);
}

TEST(PickerKinds, UserChangeOfADateTakesTheDayAndKeepsTheTimeOfDay) {
  TComponent owner(nullptr);
  TDateTimePicker& picker = CreateOwned<TDateTimePicker>(owner);
  picker.SetDate(36693.4945336343);
  picker.SetTime(36693.4945336343);
  picker.UserChanged({{2000, 6, 10}, {0, 0, 0, 0}});
  EXPECT_EQ(picker.Date(), 36687.4945336343);
}

TEST_F(PickerTest, LabelsFitTheirTextAsItChanges) {
  EXPECT_EQ(State().Bounds["lblResult"], (TRect{10, 60, 6, 13}));
  form->lblResult->SetCaption("8135000");
  EXPECT_EQ(State().Texts["lblResult"], "8135000");
  EXPECT_EQ(form->lblResult->BoundsRect(), (TRect{10, 60, 42, 13}));
  EXPECT_EQ(State().Bounds["lblResult"], (TRect{10, 60, 42, 13}));
}

TEST_F(PickerTest, ClickRunsTheBoundHandler) {
  form->Button1->Click();
  form->Button1->Click();
  EXPECT_EQ(form->Clicks, 2);
}

// However the press arrives, the handler reads the picker as the user sees it: an edit left
// pending is completed first.
TEST_F(PickerTest, APressSettlesThePickersBeforeItsHandlerReadsThem) {
  TDateTime read = 0;
  form->Button1->SetOnClick([&](TObject*) { read = form->Picker1->Date(); });
  State().PendingEdits["Picker1"] = {{2000, 6, 16}, {18, 0, 0, 0}};
  form->Button1->Click();
  EXPECT_EQ(read, 36693.75);
  EXPECT_TRUE(State().PendingEdits.empty());
}

TEST_F(PickerTest, ErrorInAHandlerIsShownAndTheProgramCarriesOn) {
  form->Button1->SetOnClick([](TObject*) { throw EOSError("The window is gone"); });
  form->Button1->Click();
  form->Button1->SetOnClick(nullptr); // no handler: a click does nothing
  form->Button1->Click();
  ASSERT_EQ(State().Boxes.size(), 1u);
  EXPECT_FALSE(State().Boxes[0].LastResort);
  EXPECT_EQ(State().Boxes[0].Caption, "Spanulo");
  EXPECT_EQ(State().Boxes[0].Text, "The window is gone.");
}

TEST(ErrorText, FullStopIsAddedAfterCharactersThatSortAfterIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"Disk full", "Disk full."}, {"Done.", "Done."}, {"Why?", "Why?."}, {"Code 42", "Code 42."},
      {"Oops!", "Oops!"},          {"", ""},           {"(x)", "(x)"},    {"a/b", "a/b."}};
  for (const auto& [message, shown] : cases)
    EXPECT_EQ(WithFullStop(message), shown) << message;
}

TEST(Title, IsTheFileNameCutAtItsFirstDotInLowerCaseAfterTheFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\Spanulo\\Spanulo.exe", "Spanulo"},
      {"C:\\Tools\\SPANULO.EXE", "Spanulo"},
      {"/usr/bin/spanulo", "spanulo"},
      {"/opt/x/Spanulo.test.exe", "Spanulo"},
      {"Spanulo", "Spanulo"}};
  for (const auto& [path, title] : cases)
    EXPECT_EQ(ApplicationTitleOf(path), title) << path;
}

TEST_F(ClassLibraryTest, DenserScreenScalesFontThenLayoutByTextHeight) {
  // The screen as signed in to, or only the window's monitor, at 144 dpi: the same layout.
  for (const auto& [screen, window] : {std::pair{144, 0}, std::pair{96, 144}}) {
    SCOPED_TRACE("screen " + std::to_string(screen) + ", window " + std::to_string(window));
    State().PixelsPerInch = screen;
    State().WindowPixelsPerInch = window;
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_EQ(form->FormFont().PixelHeight, 17); // 11 x 144 / 96, rounded
    if (window) {
      EXPECT_EQ(State().FontHeight, 17) << "the window keeps the screen's font";
    }
    // The fake's text is 13 x 17 / 11 = 20 pixels high: everything scales by 20 / 13.
    EXPECT_EQ(State().ClientSize, (TSize{308, 154}));
    EXPECT_EQ(form->Button1->BoundsRect(), (TRect{185, 15, 115, 38}));
    EXPECT_EQ(form->PixelsPerInch(), 144);
  }
}

TEST_F(ClassLibraryTest, AToolkitThatScalesWindowsItselfKeepsTheLayoutAsMade) {
  State().PixelsPerInch = 144;
  State().ToolkitScales = true;
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(form->FormFont().PixelHeight, 11);
  EXPECT_EQ(State().ClientSize, (TSize{200, 100}));
  EXPECT_EQ(form->Button1->BoundsRect(), (TRect{120, 10, 75, 25}));
}

TEST_F(ClassLibraryTest, AFormsCaptionAndBoundsSetAfterCreationReachItsWindow) {
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Renamed");
  form->SetBounds({40, 30, 250, 120});
  EXPECT_EQ(State().Texts["Probe"], "Renamed");
  EXPECT_EQ(State().Bounds["Probe"], (TRect{40, 30, 250, 120}));
  EXPECT_EQ(form->ClientWidth(), 250);
  EXPECT_EQ(form->ClientHeight(), 120);
}

TEST_F(ClassLibraryTest, DestroyingTheComponentsLetsTheApplicationComeUpAgain) {
  Application->Initialize();
  Application->Initialize();
  EXPECT_EQ(State().Initialized, 1);
  Application->DestroyComponents();
  Application->Initialize();
  EXPECT_EQ(State().Initialized, 2);
}

// Whatever screens the window passed on its way, it has the layout of a start on the screen
// it is on: here the one a start at 144 dpi gives, and on the way back its own, to the pixel.
TEST_F(ClassLibraryTest, DensityChangeGivesTheLayoutOfAStartOnThatScreen) {
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  // Asked beforehand, the form tells what it will become, changing nothing.
  EXPECT_EQ(form->FontAt(144).PixelHeight, 17);
  EXPECT_EQ(form->ClientSizeAt(144, 20), (TSize{308, 154}));
  EXPECT_EQ(form->ClientSizeAt(96, 15), (TSize{200, 100})); // the design's, whatever the font
  EXPECT_EQ(State().ClientSize, (TSize{200, 100}));
  for (int density : {110, 120, 144})
    form->ChangeDensity(density);
  EXPECT_EQ(State().FontHeight, 17);
  EXPECT_EQ(State().ClientSize, (TSize{308, 154}));
  EXPECT_EQ(State().Bounds["Button1"], (TRect{185, 15, 115, 38}));
  EXPECT_EQ(State().Bounds["lblResult"], (TRect{15, 92, 9, 20})); // its text in the new font
  EXPECT_EQ(form->PixelsPerInch(), 144);

  form->ChangeDensity(96);
  EXPECT_EQ(State().FontHeight, 11);
  EXPECT_EQ(State().ClientSize, (TSize{200, 100}));
  EXPECT_EQ(State().Bounds["Button1"], (TRect{120, 10, 75, 25}));
  EXPECT_EQ(State().Bounds["lblResult"], (TRect{10, 60, 6, 13}));
  EXPECT_THROW(form->ChangeDensity(0), EInvalidOperation);
}

TEST_F(ClassLibraryTest, SameDensityKeepsTheLayoutWhateverTheFont) {
  State().LineHeight = 15; // a fallback font with another text height
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(State().ClientSize, (TSize{200, 100}));
  EXPECT_EQ(form->Button1->BoundsRect(), (TRect{120, 10, 75, 25}));
}

TEST_F(ClassLibraryTest, RunShowsTheMainFormAndClosingItEndsTheLoop) {
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  Application->Run();
  EXPECT_TRUE(State().Shown);
  EXPECT_TRUE(State().LoopRan);
  EXPECT_FALSE(State().QuitAsked);
  form->Closed();
  EXPECT_TRUE(State().QuitAsked);
}

TProbeForm* programForm = nullptr;
void ProgramBody() {
  Application->Initialize();
  Application->CreateForm(programForm);
  Application->Run();
}

TEST_F(ClassLibraryTest, ProgramEndsWithZeroAndEveryComponentDestroyed) {
  EXPECT_EQ(RunProgram(ProgramBody), 0);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(State().Created.size(), 4u);
  EXPECT_EQ(State().Destroyed.size(), 4u);
  EXPECT_EQ(State().Destroyed.back(), "Probe"); // the form's window goes last
  EXPECT_TRUE(State().Boxes.empty());
}

TEST_F(ClassLibraryTest, FailedStartUpShowsTheLastResortBoxAndEndsWithOne) {
  State().FailPickerCreation = true;
  EXPECT_EQ(RunProgram(ProgramBody), 1);
  EXPECT_EQ(programForm, nullptr);
  EXPECT_FALSE(State().LoopRan);
  ASSERT_EQ(State().Boxes.size(), 1u);
  EXPECT_TRUE(State().Boxes[0].LastResort);
  EXPECT_EQ(State().Boxes[0].Caption, "Application Error");
  // The error's class, the module and the code address, then the message.
  const std::string& text = State().Boxes[0].Text;
  const std::string head = "Exception EOSError in module Spanulo.exe at ";
  const std::string tail =
      ".\ncannot create the window of class SysDateTimePick32: class not found.";
  ASSERT_GT(text.size(), head.size() + tail.size());
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  const std::string address = text.substr(head.size(), text.size() - head.size() - tail.size());
  EXPECT_EQ(address.size(), 2 * sizeof(void*));
  EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << address;
  EXPECT_EQ(State().Created.size(), State().Destroyed.size());
}

TEST_F(ClassLibraryTest, ALastResortBoxThatCannotBeShownIsReportedOnTheStandardErrorStream) {
  State().FailPickerCreation = true;
  State().FailErrorBoxes = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(ProgramBody), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, testing::StartsWith("Application Error: Exception EOSError in module "
                                          "Spanulo.exe at "));
  EXPECT_THAT(errors, testing::EndsWith(".\ncannot create the window of class SysDateTimePick32: "
                                        "class not found.\n(and the error box could not be "
                                        "shown: no box can be shown here)\n"));
  EXPECT_EQ(State().Created.size(), State().Destroyed.size());
}

TEST_F(ClassLibraryTest, AnErrorOutOfMemoryIsReportedAsSuch) {
  EXPECT_EQ(RunProgram([] { throw std::bad_alloc(); }), 1);
  ASSERT_EQ(State().Boxes.size(), 1u);
  EXPECT_THAT(State().Boxes[0].Text, testing::StartsWith("Exception EOutOfMemory in module "));
  EXPECT_THAT(State().Boxes[0].Text, testing::EndsWith(".\nOut of memory."));
}

// The report is built in a buffer of its own: a message that does not fit is cut, between
// two characters, never inside one, so that the box still takes the text.
TEST_F(ClassLibraryTest, ALastResortTooLongForTheBoxIsCutBetweenCharacters) {
  EXPECT_EQ(RunProgram([] {
              std::string message;
              for (int i = 0; i < 3'000; ++i)
                message += "\xC3\xA9"; // é
              throw EReadError(message);
            }),
            1);
  ASSERT_EQ(State().Boxes.size(), 1u);
  const std::string& text = State().Boxes[0].Text;
  EXPECT_GT(text.size(), 4'000u);
  EXPECT_LE(text.size(), 4'096u);
  const std::string message = text.substr(text.find('\n') + 1);
  EXPECT_EQ(message.size() % 2, 0u) << "a character was cut in two";
  EXPECT_EQ(message.find_first_not_of("\xC3\xA9"), std::string::npos);
}

} // namespace
