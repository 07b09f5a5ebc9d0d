// Resource numbers shared by kivanor.rc and the program.
#pragma once

#define IDI_KIVANOR 1
#define IDB_SCHEME 101
#define IDB_LOGO 102
