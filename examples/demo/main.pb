; Shapes - a small demo project
; Reads a few points, measures them and prints a report.

EnableExplicit

#AppName = "Shapes"
#MaxPoints = 8

Enumeration Shape
  #Shape_Line
  #Shape_Triangle
  #Shape_Square
EndEnumeration

XIncludeFile "geometry.pbi"

Global Dim points.Point(#MaxPoints)

Procedure.s ShapeName(kind)
  Select kind
    Case #Shape_Line : ProcedureReturn "line"
    Case #Shape_Triangle : ProcedureReturn "triangle"
    Default : ProcedureReturn "square"
  EndSelect
EndProcedure

Procedure Report(count)
  Protected i, total.d
  For i = 1 To count - 1
    total + Distance(@points(i - 1), @points(i)) ; length of the path so far
  Next
  PrintN(#AppName + ": " + ShapeName(count - 2) + ", path length " + StrD(total, 2))
EndProcedure

Procedure SaveReport(file$) ; never called: it goes
  If CreateFile(0, file$)
    WriteStringN(0, "report")
    CloseFile(0)
  EndIf
EndProcedure

points(0)\x = 0 : points(0)\y = 0
points(1)\x = 3 : points(1)\y = 4
points(2)\x = 3 : points(2)\y = 0

If OpenConsole()
  Report(3)
  PrintN("Press Enter to quit")
  Input()
EndIf
End
; IDE Options = PureBasic 6.10 LTS (Windows - x64)
; CursorPosition = 1
; EnableXP
; Executable = shapes.exe
