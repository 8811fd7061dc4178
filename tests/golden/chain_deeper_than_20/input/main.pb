P1()
Procedure P1()
  P2()
EndProcedure
Procedure P2()
  P3()
EndProcedure
Procedure P3()
  P4()
EndProcedure
Procedure P4()
  P5()
EndProcedure
Procedure P5()
  P6()
EndProcedure
Procedure P6()
  P7()
EndProcedure
Procedure P7()
  P8()
EndProcedure
Procedure P8()
  P9()
EndProcedure
Procedure P9()
  P10()
EndProcedure
Procedure P10()
  P11()
EndProcedure
Procedure P11()
  P12()
EndProcedure
Procedure P12()
  P13()
EndProcedure
Procedure P13()
  P14()
EndProcedure
Procedure P14()
  P15()
EndProcedure
Procedure P15()
  P16()
EndProcedure
Procedure P16()
  P17()
EndProcedure
Procedure P17()
  P18()
EndProcedure
Procedure P18()
  P19()
EndProcedure
Procedure P19()
  P20()
EndProcedure
Procedure P20()
  P21()
EndProcedure
Procedure P21()
EndProcedure
