// The main form: two date pickers with the day count between them, two time pickers with
// the hours, minutes, seconds and milliseconds between them.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TForm1 : public TForm {
public:
  TDateTimePicker* DateTimePicker1 = nullptr;
  TDateTimePicker* DateTimePicker2 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* lblDays = nullptr;
  TDateTimePicker* DateTimePicker3 = nullptr;
  TDateTimePicker* DateTimePicker4 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* lblHours = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* lblMinutes = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* lblSeconds = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* lblMilliseconds = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  using TForm::TForm;

protected:
  const TFormClass& FormClass() const override;
};

extern TForm1* Form1;
