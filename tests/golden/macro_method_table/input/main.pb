; A class whose method table is filled by a macro: its methods are reached only through it.
DeclareModule OOP
  Macro AsMethode(MethodeName)
    PokeI(*VTable + OffsetOf(IShape\MethodeName()), @MethodeName())
  EndMacro
  Macro Trace(Text)
    Debug "Report: " + Text ; Report() is named only in this comment and in the string
  EndMacro
EndDeclareModule
Module OOP
EndModule

Interface IShape
  Area.i()
  Describe.s()
EndInterface

Structure Shape
  *VTable
  w.i
  h.i
EndStructure

Global *VTable = AllocateMemory(SizeOf(IShape))

Procedure.i Area(*this.Shape)
  ProcedureReturn *this\w * *this\h
EndProcedure
OOP::AsMethode(Area)

Procedure.s Describe(*this.Shape)
  ProcedureReturn "shape " + Str(Area(*this))
EndProcedure
OOP::AsMethode(Describe)

Procedure.s Spare(*this.Shape) ; in no table
  ProcedureReturn ""
EndProcedure

Procedure Report()
EndProcedure

Procedure.i NewShape(w, h)
  Protected *s.Shape = AllocateStructure(Shape)
  *s\VTable = *VTable : *s\w = w : *s\h = h
  ProcedureReturn *s
EndProcedure

Define shape.IShape = NewShape(2, 3)
OOP::Trace(shape\Describe())
