// Reads a form description and applies it to a form, by name: components created by class
// name, bound to the form's fields, properties set, events bound to handlers.
//
//   object Form1: TForm1
//     Caption = 'Spanulo'
//     Font.Style = []
//     object Button1: TButton
//       Left = 240
//       OnClick = Button1Click
//     end
//   end
//
// Any fault raises EReadError with the line and what was wrong; a form that fails to read
// is never used.
#pragma once

#include <string_view>

class TForm;
class TFormClass;

void ReadForm(std::string_view Text, TForm& Form, const TFormClass& Class);
