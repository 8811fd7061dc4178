;- Created with Kelvarin v1.2 by Lenno
;{ Structures
Structure Shape
*VTable
w.i
h.i
EndStructure
;}
;{ Declares
Declare.i Area ( *this.Shape ) 
Declare.s Describe ( *this.Shape ) 
Declare.i NewShape ( w, h ) 
;}
;{ Functions
DeclareModule OOP
Macro AsMethode(MethodeName)
PokeI(*VTable + OffsetOf(IShape\MethodeName()), @MethodeName())
EndMacro
Macro Trace(Text)
Debug "Report: " + Text
EndMacro
EndDeclareModule
Module OOP
EndModule
Interface IShape
Area.i()
Describe.s()
EndInterface
Global *VTable = AllocateMemory(SizeOf(IShape))
Procedure.i Area(*this.Shape)
ProcedureReturn *this\w * *this\h
EndProcedure
OOP::AsMethode(Area)
Procedure.s Describe(*this.Shape)
ProcedureReturn "shape " + Str(Area(*this))
EndProcedure
OOP::AsMethode(Describe)
Procedure.i NewShape(w, h)
Protected *s.Shape = AllocateStructure(Shape)
*s\VTable = *VTable
*s\w = w
*s\h = h
ProcedureReturn *s
EndProcedure
Define shape.IShape = NewShape(2, 3)
OOP::Trace(shape\Describe())
;}
