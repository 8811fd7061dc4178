; Constants and a structure defined once per OS, and top-level items built from them.
CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  #Separator$ = "\"
  Structure Handle
    window.i
    dc.i
  EndStructure
CompilerElse
  #Separator$ = "/"
  Structure Handle
    widget.i
  EndStructure
CompilerEndIf

#ConfigPath$ = "config" + #Separator$ + "app.ini" ; built from a branch: stays
#Version = 3                                      ; stands alone: goes in front
Structure Document ; holds a Handle: stays
  path$
  h.Handle
EndStructure
Structure Point
  x.l
  y.l
EndStructure

Procedure.s Describe(*d.Document)
  ProcedureReturn *d\path$
EndProcedure

Procedure Unused(*p.Point)
EndProcedure

Define doc.Document
doc\path$ = #ConfigPath$
Debug Describe(@doc) + Str(#Version)
