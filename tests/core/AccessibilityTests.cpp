// What the class library tells the platform's accessibility: the names a form class gives its
// controls, and results heard with their captions, whichever of the two is created first.
#include "SysUtils.h"
#include "TestForms.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using FakeBackend::State;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

namespace {

// Named in the description after the result it captions, so that the caption's window is
// made after the result's.
constexpr const char* SpokenFormText = R"(object Spoken: TSpokenForm
  object lblResult: TLabel
    Caption = '0'
  end
  object lblCaption: TLabel
    Caption = 'Total:'
  end
  object Button1: TButton
    Caption = 'Go'
    TabOrder = 0
  end
end
)";

// Which of its components the form class makes known, and how: set by each test.
std::vector<std::pair<std::string, std::string>> names, readouts;

class TSpokenForm : public TForm {
public:
  using TForm::TForm;
  TLabel* lblResult = nullptr;
  TLabel* lblCaption = nullptr;
  TButton* Button1 = nullptr;

protected:
  const TFormClass& FormClass() const override {
    published_ = std::make_unique<TFormClass>("TSpokenForm");
    published_->Field("lblResult", &TSpokenForm::lblResult)
        .Field("lblCaption", &TSpokenForm::lblCaption)
        .Field("Button1", &TSpokenForm::Button1);
    for (const auto& [component, name] : names)
      published_->AccessibleName(component, name);
    for (const auto& [result, caption] : readouts)
      published_->Readout(result, caption);
    return *published_;
  }

private:
  mutable std::unique_ptr<TFormClass> published_;
};

class AccessibilityTest : public ClassLibraryTest {
protected:
  void SetUp() override {
    ClassLibraryTest::SetUp();
    State().Resources["TSpokenForm"] = SpokenFormText;
    names = {{"Button1", "Add them up"}};
    readouts = {{"lblResult", "lblCaption"}};
  }
  TSpokenForm* form = nullptr;
};

TEST_F(AccessibilityTest, NamesReachTheWindowsAndAResultIsHeardWithItsCaptionEveryTime) {
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_THAT(State().NamesTold,
              ElementsAre(Pair("Button1", "Add them up"), Pair("lblResult", "Total: 0")));
  EXPECT_EQ(State().CaptionLabels["lblResult"], "lblCaption");
  // What the label shows stays the result alone.
  EXPECT_EQ(State().Texts["lblResult"], "0");

  State().NamesTold.clear();
  form->lblResult->SetCaption("42");
  form->lblResult->SetCaption("42"); // the same result, asked for again
  EXPECT_THAT(State().NamesTold,
              ElementsAre(Pair("lblResult", "Total: 42"), Pair("lblResult", "Total: 42")));
  EXPECT_EQ(State().Texts["lblResult"], "42");

  // A caption that changes renames its result.
  form->lblCaption->SetCaption("Sum");
  EXPECT_THAT(State().NamesTold, Contains(Pair("lblResult", "Sum: 42")));
}

// Heard as one message after the press that brought them: each result once, as it stands at
// the end, with its caption; a press that shows nothing new says nothing.
TEST_F(AccessibilityTest, APressAnnouncesItsResultsTogetherOnceItsHandlerIsDone) {
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  std::vector<std::string> announcedWithin;
  form->Button1->SetOnClick([&](TObject*) {
    form->lblResult->SetCaption("1");
    form->lblCaption->SetCaption("Sum:"); // no result of its own: a new name, no news
    form->lblResult->SetCaption("2");
    announcedWithin = State().Announced;
  });
  form->Button1->Click();
  EXPECT_TRUE(announcedWithin.empty());
  form->Button1->Click(); // the same result again is news to who asked for it
  EXPECT_THAT(State().Announced, ElementsAre("Sum: 2", "Sum: 2"));

  form->Button1->SetOnClick([](TObject*) {});
  form->Button1->Click();
  EXPECT_EQ(State().Announced.size(), 2U);
}

TEST_F(AccessibilityTest, AComponentTheDescriptionLacksOrOfTheWrongKindIsAReadError) {
  struct TFault {
    std::vector<std::pair<std::string, std::string>> Names, Readouts;
    const char* Message;
  };
  const TFault faults[] = {{{{"Button2", "Add them up"}},
                            {},
                            "makes Button2 known to assistive technologies, but "
                            "its description has no control of that name"},
                           {{},
                            {{"lblResult", "Button1"}},
                            "makes Button1 known to assistive technologies, but its "
                            "description has no label of that name"},
                           {{}, {{"Button1", "lblCaption"}}, "makes Button1 known"}};
  for (const TFault& fault : faults) {
    names = fault.Names;
    readouts = fault.Readouts;
    try {
      Application->CreateForm(form);
      ADD_FAILURE() << "the form was made despite: " << fault.Message;
    } catch (const EReadError& error) {
      EXPECT_THAT(error.Message(),
                  HasSubstr(std::string("the form class TSpokenForm ") + fault.Message));
    }
    EXPECT_EQ(form, nullptr);
  }
}

TEST(Readouts, ALabelCaptionsOneResultAndNeverItself) {
  TComponent owner(nullptr);
  TLabel& caption = CreateOwned<TLabel>(owner);
  TLabel& result = CreateOwned<TLabel>(owner);
  TLabel& other = CreateOwned<TLabel>(owner);
  EXPECT_THROW(caption.SetCaptionLabel(caption), EInvalidOperation);
  result.SetCaptionLabel(caption);
  EXPECT_THROW(other.SetCaptionLabel(caption), EInvalidOperation);
  caption.SetCaption("Hours");
  result.SetCaption("7");
  EXPECT_EQ(result.AccessibleName(), "Hours: 7");
  EXPECT_EQ(caption.AccessibleName(), ""); // the platform names it by what it shows
}

} // namespace
