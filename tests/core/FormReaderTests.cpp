// The form reader: the program's own description applied exactly, and every kind of bad
// description refused with its line and fault, leaving no form behind.
#include "Main.h"
#include "MainFormText.h"
#include "SysUtils.h"
#include "TestForms.h"

#include <gmock/gmock.h>

#include <string>

using ::testing::HasSubstr;

namespace {

// The inherited SetUp has already emptied the application and reset the fake, so a test only has
// to store its own description, under the form's class name.
class FormReaderTest : public ClassLibraryTest {};

TEST_F(FormReaderTest, MainFormGetsEveryValueOfItsDescription) {
  FakeBackend::State().Resources["TForm1"] = MainFormText;
  Application->CreateForm(Form1);
  // Fatal on failure, because the lines below dereference Form1.
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(Form1->Caption(), "Spanulo");
  EXPECT_EQ(Form1->BorderStyle(), TFormBorderStyle::bsDialog);
  EXPECT_EQ(Form1->Position(), TPosition::poScreenCenter);
  EXPECT_EQ(Form1->Color(), TColor(TColorRole::ButtonFace));
  EXPECT_EQ(Form1->ClientWidth(), 330);
  EXPECT_EQ(Form1->ClientHeight(), 279);
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Form1->FormFont(), (TFont{"MS Sans Serif", 11, false, TColorRole::WindowText, {}}));
  EXPECT_EQ(Form1->ComponentCount(), 16);

  // Each picker holds its one value to the last digit.
  EXPECT_EQ(Form1->DateTimePicker1->Date(), 36693.4945336343);
  // Only 0.0000369791 day, about 3.2 seconds, later than the first picker, so a coarse rounding of
  // either value would show here.
  EXPECT_EQ(Form1->DateTimePicker2->Date(), 36693.4945706134);
  EXPECT_EQ(Form1->DateTimePicker3->Date(), 36693.5);
  EXPECT_EQ(Form1->DateTimePicker4->Date(), 36693.5);
  EXPECT_EQ(Form1->DateTimePicker1->Kind(), TDateTimeKind::dtkDate);
  EXPECT_EQ(Form1->DateTimePicker3->Kind(), TDateTimeKind::dtkTime);
  // Day 36693 counted from 1899-12-30 is 2000-06-16. The fraction 0.4945336343 x 24 gives 11.8688
  // hours, 0.8688 x 60 gives 52.1284 minutes, and the rest is 7.706 seconds.
  EXPECT_EQ(FakeBackend::State().Values["DateTimePicker1"],
            (TCalendarTime{{2000, 6, 16}, {11, 52, 7, 706}}));

  EXPECT_EQ(Form1->Label1->Caption(), "Days between:");
  EXPECT_EQ(Form1->Label8->Caption(), "Milliseconds");
  // The last two numbers are a width and a height, not a right and a bottom edge.
  EXPECT_EQ(Form1->Button2->BoundsRect(), (TRect{240, 120, 75, 25}));
  EXPECT_EQ(Form1->DateTimePicker4->BoundsRect(), (TRect{28, 148, 186, 21}));
  for (TLabel* result : {Form1->lblDays, Form1->lblHours, Form1->lblMinutes, Form1->lblSeconds,
                         Form1->lblMilliseconds})
    EXPECT_EQ(result->Caption(), "0") << result->Name();
}

TEST_F(FormReaderTest, WindowsAreCreatedInTabOrderThenLabels) {
  FakeBackend::State().Resources["TForm1"] = MainFormText;
  Application->CreateForm(Form1);
  const auto& created = FakeBackend::State().Created;
  // The 16 components and the form itself. Fatal on failure, since the range of seven and the
  // index 7 below need that many entries.
  ASSERT_EQ(created.size(), 17u);
  // The form comes first because creating any control's peer takes the form's peer as an argument.
  EXPECT_EQ(std::vector<std::string>(created.begin(), created.begin() + 7),
            (std::vector<std::string>{"Form1", "DateTimePicker1", "DateTimePicker2",
                                      "DateTimePicker3", "DateTimePicker4", "Button1", "Button2"}));
  EXPECT_EQ(created[7], "Label1");
}

// One description that must be refused. Name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct TBadDescription {
  const char* Name;
  std::string Text;
  const char* Expected; // found in the message, after the line number
};

std::string Probe(const std::string& Inner) {
  return "object Probe: TProbeForm\n" + Inner + "end\n";
}
const std::string ProbeParts = "  object lblResult: TLabel\n  end\n"
                               "  object Picker1: TDateTimePicker\n  end\n"
                               "  object Button1: TButton\n  end\n";

// ClassLibraryTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadDescriptionTest : public ClassLibraryTest,
                           public ::testing::WithParamInterface<TBadDescription> {};

TEST_P(BadDescriptionTest, IsRefusedWithItsLineAndNoFormIsLeft) {
  FakeBackend::State().Resources["TProbeForm"] = GetParam().Text;
  // A non-null value that is never dereferenced: the null check below then proves that CreateForm
  // cleared the pointer, not that it merely started out empty.
  TProbeForm* form = reinterpret_cast<TProbeForm*>(1);
  try {
    Application->CreateForm(form);
    // FAIL also returns from the test, so the checks after the try block run only once a refusal
    // was caught. An exception of another type is not caught here and fails the test.
    FAIL() << "the description was accepted";
  } catch (const EReadError& error) {
    EXPECT_THAT(error.Message(), HasSubstr(GetParam().Expected));
    EXPECT_THAT(error.Message(), HasSubstr("form description TProbeForm, line "));
  }
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // Whatever was created is gone again.
  EXPECT_EQ(FakeBackend::State().Created.size(), FakeBackend::State().Destroyed.size());
}

// Cases may leave fields without a component when an earlier fault is reported first;
// FieldLeftEmpty has no other fault and so reaches that check. In TimeRoundsPastTheLastDay, day
// 2958465 is 9999-12-31 and 0.9999999995 x 86,400,000 is 86,399,999.96 ms, which rounds to a full
// day and so into year 10000. The colour 16777216 is 2^24, one more than three bytes hold.
const TBadDescription BadDescriptions[] = {
    {"UnknownClass", Probe("  object lblResult: TLable\n  end\n"), "line 2: unknown class TLable"},
    {"UnknownProperty", Probe("  Colour = clBtnFace\n" + ProbeParts),
     "line 2: Probe has no property Colour"},
    {"UnknownField", Probe("  object lblOther: TLabel\n  end\n"),
     "line 2: the form class TProbeForm has no field named lblOther"},
    {"FieldOfAnotherClass", Probe("  object lblResult: TButton\n  end\n"), "is a TLabel"},
    {"UnknownHandler", Probe("  object Button1: TButton\n    OnClick = Button2Click\n  end\n"),
     "line 3: the form class TProbeForm has no handler named Button2Click"},
    {"UnknownEvent", Probe("  object lblResult: TLabel\n    OnClick = Button1Click\n  end\n"),
     "line 3: lblResult has no event OnClick"},
    {"WrongKindOfValue", Probe("  ClientWidth = 'wide'\n"),
     "line 2: expected a whole number, found 'wide'"},
    {"UnknownEnumValue", Probe("  BorderStyle = bsDialogue\n"),
     "line 2: 'bsDialogue' is not one of"},
    {"NumberTooLarge", Probe("  ClientWidth = 99999999999\n"),
     "line 2: the number 99999999999 is out of range"},
    {"DecimalForAWholeNumber", Probe("  ClientWidth = 1.50e+2\n"),
     "line 2: expected a whole number, found 1.50e+2"},
    {"NotANumber", Probe("  Left = 12x\n"), "line 2: unexpected text 'x'"},
    {"DateOutOfRange", Probe("  object Picker1: TDateTimePicker\n    Date = 3000000\n  end\n"),
     "line 3: the date and time 3000000 lies outside"},
    {"TimeRoundsPastTheLastDay",
     Probe("  object Picker1: TDateTimePicker\n    Date = 2958465\n    Time = 0.9999999995\n"
           "  end\n"),
     "line 4: the date and time rounds up to 10000-01-01"},
    {"UnclosedString", Probe("  Caption = 'Spanulo\n"), "line 2: a string is not closed"},
    {"BadCharacterCode", Probe("  Caption = #0\n"), "line 2: a character code"},
    {"MissingEquals", Probe("  Caption 'x'\n"), "line 2: expected '=' after the property name"},
    {"MissingEnd", "object Probe: TProbeForm\n  object lblResult: TLabel\n",
     "line 2: the description ends before 'end' closes lblResult"},
    {"TextAfterEnd", Probe(ProbeParts) + "object Other: TProbeForm\n",
     "line 9: text after the form's closing 'end'"},
    {"StrayEnd", "end\n", "line 1: 'end' without an 'object' to close"},
    {"Empty", "", "the description holds no form"},
    {"OtherFormClass", "object Form1: TForm1\nend\n", "line 1: the description is of class TForm1"},
    {"NestedTooDeep",
     Probe("  object lblResult: TLabel\n    object Button1: TButton\n    end\n  end\n"),
     "line 3: only the form holds components; lblResult cannot"},
    {"DuplicateName",
     Probe("  object lblResult: TLabel\n  end\n  object lblResult: TLabel\n  end\n"),
     "line 4: a second component named lblResult"},
    {"FieldLeftEmpty", Probe("  object lblResult: TLabel\n  end\n"),
     "no component for the field(s) Button1, Picker1"},
    {"FontWithoutSize", Probe("  Font.Height = 0\n"), "line 2: a font height must lie between"},
    {"DefaultButton", Probe("  object Button1: TButton\n    Default = True\n  end\n"),
     "line 3: Default = True is not supported"},
    {"UnknownColour", Probe("  Color = clPink\n"), "line 2: 'clPink' is not one of clBtnFace"},
    {"ColourBeyondRgb", Probe("  Color = 16777216\n"),
     "line 2: the colour 16777216 is neither $00BBGGRR nor a known desktop colour"},
    {"UnknownDesktopColour", Probe("  Color = -2147483647\n"), "the colour -2147483647 is neither"},
    {"CharsetOtherThanTheSystems", Probe("  Font.Charset = ANSI_CHARSET\n"),
     "line 2: 'ANSI_CHARSET' is not one of DEFAULT_CHARSET"},
    {"FormsOuterSize", Probe("  Width = 300\n"),
     "line 2: a form's size is given as ClientWidth and ClientHeight, not as Width"},
    {"TabOrderOfALabel", Probe("  object lblResult: TLabel\n    TabOrder = 1\n  end\n"),
     "line 3: lblResult takes no focus and so has no TabOrder"},
};

// The function names each test after its case, where the default would be the index in the table,
// which shifts when a case is inserted.
INSTANTIATE_TEST_SUITE_P(FormReader, BadDescriptionTest, ::testing::ValuesIn(BadDescriptions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FormReaderTest, ColoursAreDesktopRolesOrRedGreenAndBlue) {
  // A negative number is a desktop colour with the top bit set: -2147483633 is $8000000F, index
  // 15, the button face. Otherwise red is the lowest byte, so 255 is pure red and 16711680,
  // $FF0000, pure blue.
  const std::pair<const char*, TColor> cases[] = {{"clBtnFace", TColorRole::ButtonFace},
                                                  {"-2147483633", TColorRole::ButtonFace},
                                                  {"clWindowText", TColorRole::WindowText},
                                                  {"clWhite", TRgb{255, 255, 255}},
                                                  {"255", TRgb{255, 0, 0}},
                                                  {"16711680", TRgb{0, 0, 255}}};
  for (const auto& [written, color] : cases) {
    // This clears the resources too, so the description is stored again in every round.
    FakeBackend::Reset();
    FakeBackend::State().Resources["TProbeForm"] =
        Probe(std::string("  Color = ") + written + "\n" + ProbeParts);
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_EQ(form->Color(), color) << written;
    // Ends the round's form before the next Reset, so its peers log their end into the state that
    // recorded their creation.
    Application->DestroyComponents();
  }
}

// What the platform lacks is refused by name, never quietly done some other way.
TEST_F(FormReaderTest, AValueThePlatformDoesNotHonourIsRefused) {
  // The enumerator's value serves as the bit's index. The other features stay on, so the refusal
  // can only come from this one, and it must be cleared before the form is created.
  FakeBackend::State().Features.reset(static_cast<std::size_t>(TFeature::FrameToolWindow));
  FakeBackend::State().Resources["TProbeForm"] =
      Probe("  BorderStyle = bsToolWindow\n" + ProbeParts);
  TProbeForm* form = nullptr;
  // The matcher calls the lambda itself, and checks both the exception's type and the text
  // returned by its what().
  EXPECT_THAT([&] { Application->CreateForm(form); },
              ::testing::ThrowsMessage<EReadError>(
                  HasSubstr("line 2: bsToolWindow is not honoured on this platform")));
  EXPECT_EQ(form, nullptr);
}

TEST_F(FormReaderTest, StringsTakeQuotesAndCharacterCodes) {
  FakeBackend::State().Resources["TProbeForm"] =
      Probe("  Caption = 'It''s'#32'a '#8364' sign'\n" + ProbeParts);
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  // The pieces join without separators: a doubled quote gives one, #32 is a space, and #8364 is
  // U+20AC, the euro sign, stored as the three UTF-8 bytes E2 82 AC.
  EXPECT_EQ(form->Caption(), "It's a \xE2\x82\xAC sign");
}

TEST_F(FormReaderTest, MissingResourceIsNamed) {
  // SetUp stored a valid description under TProbeForm; without this line the form would be
  // created.
  FakeBackend::State().Resources.clear();
  TProbeForm* form = nullptr;
  try {
    Application->CreateForm(form);
    FAIL();
  } catch (const EResNotFound& error) {
    // A missing resource has its own exception type and a message without a line number, as no
    // description was ever read.
    EXPECT_EQ(error.Message(), "Resource TProbeForm not found");
  }
  EXPECT_EQ(form, nullptr);
}

} // namespace
