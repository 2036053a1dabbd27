#pragma once
// Kind of a timed action, used to stop one kind of a named action (Public_Ctrl::StopIE).
#include <cstdint>

enum class ToDoType : int32_t {
  None = 0,
  WaitTimeToDo = 1,
  KeepTimeToDO = 2,
  KeepTrueToDo = 3,
};
