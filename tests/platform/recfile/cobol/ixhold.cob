      *> Writes IXCOUNT records to the test file (opened for output), then
      *> keeps it open, with the changes libdb has not written out yet, until
      *> a line comes on standard input; then closes it. Key 2 is "D1" on
      *> every record, or, when IXSPREAD is "Y", one of 90 values (a few
      *> dozen records each, kept on the leaves of the key's own tree).
      *> Compiled with -D IXLONG, its records are 1,500 bytes long (the
      *> same keys; a record of that length is an overflow item on pages
      *> of 4,096 bytes).
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ixhold.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "ixfile.cpy".
       DATA DIVISION.
       FILE SECTION.
       >>IF IXLONG IS DEFINED
       COPY "ixrecord.cpy" REPLACING ==X(8)== BY ==X(1478)==.
       >>ELSE
       COPY "ixrecord.cpy".
       >>END-IF
       WORKING-STORAGE SECTION.
       01 WS-NAME  PIC X(1024).
       01 WS-ST    PIC XX.
       01 WS-COUNT PIC 9(4).
       01 WS-I     PIC 9(4).
       01 WS-LINE  PIC X(10).
       01 WS-SPREAD PIC X VALUE "N".
       01 WS-D     PIC 99.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "IXFILE"
           ACCEPT WS-COUNT FROM ENVIRONMENT "IXCOUNT"
           ACCEPT WS-SPREAD FROM ENVIRONMENT "IXSPREAD"
           OPEN OUTPUT IX
           DISPLAY "OPEN " WS-ST
           PERFORM VARYING WS-I FROM 1 BY 1 UNTIL WS-I > WS-COUNT
               MOVE ALL "." TO IX-REC
               MOVE WS-I TO IX-PRIME
               MOVE "AA" TO IX-B
               MOVE "CCC" TO IX-C
               MOVE "D1" TO IX-D
               IF WS-SPREAD = "Y"
                   COMPUTE WS-D = FUNCTION MOD(WS-I, 90) + 10
                   MOVE WS-D TO IX-D
               END-IF
               WRITE IX-REC
               IF WS-ST NOT = "00" AND WS-ST NOT = "02"
                   DISPLAY "WRITE " WS-ST
               END-IF
           END-PERFORM
           DISPLAY "HOLDING"
           ACCEPT WS-LINE
           CLOSE IX
           DISPLAY "CLOSE " WS-ST
           STOP RUN.
