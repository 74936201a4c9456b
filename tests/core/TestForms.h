// Small form classes for the class library's tests, and a reset of the application object.
#pragma once

#include "ComCtrls.h"
#include "FakeBackend.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

// A form with one of each control and a handler that counts its calls.
class TProbeForm : public TForm {
public:
  using TForm::TForm;
  TLabel* lblResult = nullptr;
  TButton* Button1 = nullptr;
  TDateTimePicker* Picker1 = nullptr;
  int Clicks = 0;
  void Button1Click(TObject*) { ++Clicks; }

protected:
  const TFormClass& FormClass() const override {
    static const TFormClass published = TFormClass("TProbeForm")
                                            .Field("lblResult", &TProbeForm::lblResult)
                                            .Field("Button1", &TProbeForm::Button1)
                                            .Field("Picker1", &TProbeForm::Picker1)
                                            .Handler("Button1Click", &TProbeForm::Button1Click);
    return published;
  }
};

inline constexpr const char* ProbeFormText = R"(object Probe: TProbeForm
  Caption = 'Probe'
  ClientWidth = 200
  ClientHeight = 100
  object lblResult: TLabel
    Left = 10
    Top = 60
    Caption = '0'
  end
  object Picker1: TDateTimePicker
    Left = 10
    Top = 10
    Width = 100
    Height = 21
    Kind = dtkTime
    Date = 36693.25
    Time = 36693.25
    TabOrder = 1
  end
  object Button1: TButton
    Left = 120
    Top = 10
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 0
    OnClick = Button1Click
  end
end
)";

// Each test starts with an empty application and a fresh fake platform.
class ClassLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    Application->DestroyComponents();
    FakeBackend::Reset();
    FakeBackend::State().Resources["TProbeForm"] = ProbeFormText;
  }
  void TearDown() override { Application->DestroyComponents(); }
};
