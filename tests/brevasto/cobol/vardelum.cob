      *> A file-status reporting module that ends the run itself: it sets
      *> its return code and stops with STOP RUN, which shuts the COBOL
      *> run-time down and ends the calling process from inside the call.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. vardelum.
       DATA DIVISION.
       LINKAGE SECTION.
       01  L-COMMON-AREA           PIC X(394).
       01  L-OPERATION             PIC XX.
       01  L-PROGRAM-TAG           PIC X(8).
       01  L-FILE-TEXT             PIC X(150).
       01  L-EXTRA-TEXT            PIC X(150).
       01  L-STATUS-TEXT           PIC X(12).
       01  L-STATUS-KEY            PIC X.
       01  L-STATUS-DETAIL         PIC XXX.
       PROCEDURE DIVISION USING L-COMMON-AREA L-OPERATION
               L-PROGRAM-TAG L-FILE-TEXT L-EXTRA-TEXT
               L-STATUS-TEXT L-STATUS-KEY L-STATUS-DETAIL.
           MOVE 9 TO RETURN-CODE
           STOP RUN.
