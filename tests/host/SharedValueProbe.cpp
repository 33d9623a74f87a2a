// A second host process on the shared value table: maps it at start, then serves commands from its input.
//   get <block> <slot>            prints "<value> <type>"
//   set <block> <slot> <value>    Set, prints "ok"
//   setint <block> <slot> <value> SetInt, prints "ok"
//   quit
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "host/SharedValueTable.h"

int main() {
  MapSharedValueTable();
  std::cout << "ready" << std::endl;
  for (std::string sLine; std::getline(std::cin, sLine);) {
    std::istringstream command(sLine);
    std::string sVerb;
    int iBlock = -1, iSlot = -1;
    command >> sVerb >> iBlock >> iSlot;
    if (sVerb == "quit") break;
    CSharedValue* pSlot = SharedValueSlot(iBlock, iSlot);
    if (!pSlot) {
      std::cout << "no slot" << std::endl;
      continue;
    }
    if (sVerb == "get") {
      char szText[64];
      std::snprintf(szText, sizeof szText, "%g %d", pSlot->Get(), pSlot->Type());
      std::cout << szText << std::endl;
    } else if (sVerb == "set" || sVerb == "setint") {
      double dValue = 0.0;
      command >> dValue;
      if (sVerb == "set")
        pSlot->Set(dValue);
      else
        pSlot->SetInt(static_cast<int>(dValue));
      std::cout << "ok" << std::endl;
    }
  }
  return 0;
}
