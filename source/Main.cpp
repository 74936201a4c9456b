#include "Main.h"

#include "Dates.h"
#include "SysUtils.h"

TForm1* Form1 = nullptr;

const TFormClass& TForm1::FormClass() const {
  static const TFormClass published =
      TFormClass("TForm1")
          .Field("DateTimePicker1", &TForm1::DateTimePicker1)
          .Field("DateTimePicker2", &TForm1::DateTimePicker2)
          .Field("Label1", &TForm1::Label1)
          .Field("lblDays", &TForm1::lblDays)
          .Field("DateTimePicker3", &TForm1::DateTimePicker3)
          .Field("DateTimePicker4", &TForm1::DateTimePicker4)
          .Field("Label2", &TForm1::Label2)
          .Field("lblHours", &TForm1::lblHours)
          .Field("Label4", &TForm1::Label4)
          .Field("lblMinutes", &TForm1::lblMinutes)
          .Field("Label6", &TForm1::Label6)
          .Field("lblSeconds", &TForm1::lblSeconds)
          .Field("Label8", &TForm1::Label8)
          .Field("lblMilliseconds", &TForm1::lblMilliseconds)
          .Field("Button1", &TForm1::Button1)
          .Field("Button2", &TForm1::Button2)
          .Handler("Button1Click", &TForm1::Button1Click)
          .Handler("Button2Click", &TForm1::Button2Click)
          // The pickers have no caption of their own and both buttons say "Calculate"; a
          // result is heard with the caption that stands before it.
          .AccessibleName("DateTimePicker1", "First date")
          .AccessibleName("DateTimePicker2", "Second date")
          .AccessibleName("DateTimePicker3", "First time")
          .AccessibleName("DateTimePicker4", "Second time")
          .AccessibleName("Button1", "Calculate days between the dates")
          .AccessibleName("Button2", "Calculate the time difference")
          .Readout("lblDays", "Label1")
          .Readout("lblHours", "Label2")
          .Readout("lblMinutes", "Label4")
          .Readout("lblSeconds", "Label6")
          .Readout("lblMilliseconds", "Label8");
  return published;
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  const TDateTime first = DateTimePicker1->Date();
  const TDateTime second = DateTimePicker2->Date();
  lblDays->SetCaption(IntToStr(Dates::DayDifference(first, second)));
}

// Each result reads both pickers afresh, as each count is its own question. A time picker's
// Date is its whole value, the time of day with it.
void TForm1::Button2Click(TObject* /*Sender*/) {
  lblHours->SetCaption(
      IntToStr(Dates::HourDifference(DateTimePicker3->Date(), DateTimePicker4->Date())));
  lblMinutes->SetCaption(
      IntToStr(Dates::MinuteDifference(DateTimePicker3->Date(), DateTimePicker4->Date())));
  lblSeconds->SetCaption(
      IntToStr(Dates::SecondDifference(DateTimePicker3->Date(), DateTimePicker4->Date())));
  lblMilliseconds->SetCaption(
      IntToStr(Dates::MillisecondDifference(DateTimePicker3->Date(), DateTimePicker4->Date())));
}
