// A library that, loaded into a running program, gives the user's formats of
// RegionalFormats.h to that program. On Windows a change in the Control Panel reaches every
// program at once; Wine keeps in each program the formats it first read there, which a change
// made from elsewhere (even the registry's) never reaches, so the test makes it in the
// program too, as Windows would, before it broadcasts the news.
#include "RegionalFormats.h"

#include <windows.h>

// Fails the load where the program does not take the formats.
BOOL WINAPI DllMain(HINSTANCE /*Library*/, DWORD Reason, LPVOID /*Reserved*/) {
  if (Reason != DLL_PROCESS_ATTACH) return TRUE;
  return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, RegionalFormats::ShortDate) &&
         SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, RegionalFormats::Time);
}
