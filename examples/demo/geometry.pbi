; Geometry helpers shared by several tools.

#Epsilon = 0.0001

Structure Point
  x.d
  y.d
EndStructure

Procedure.d Square(v.d)
  ProcedureReturn v * v
EndProcedure

Procedure.d Distance(*a.Point, *b.Point)
  ProcedureReturn Sqr(Square(*b\x - *a\x) + Square(*b\y - *a\y))
EndProcedure

Procedure.d Angle(*a.Point, *b.Point) ; unused here
  ProcedureReturn ATan2(*b\x - *a\x, *b\y - *a\y)
EndProcedure

Procedure IsNear(*a.Point, *b.Point)
  ProcedureReturn Bool(Distance(*a, *b) < #Epsilon)
EndProcedure
