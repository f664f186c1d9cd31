      *> Writes the test records and shows the status of every write.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ixwrite.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "ixfile.cpy".
       DATA DIVISION.
       FILE SECTION.
       COPY "ixrecord.cpy".
       WORKING-STORAGE SECTION.
       01 WS-NAME PIC X(1024).
       01 WS-ST   PIC XX.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "IXFILE"
           OPEN OUTPUT IX
           DISPLAY "OPEN " WS-ST
           MOVE "0003BB....CCC.......D1........" TO IX-REC
           PERFORM WRITE-ONE
           MOVE "0001AA....CCC.......D2........" TO IX-REC
           PERFORM WRITE-ONE
           MOVE "0002AA....AAA.......D1........" TO IX-REC
           PERFORM WRITE-ONE
           MOVE "0004ZZ....BBB.......D1........" TO IX-REC
           PERFORM WRITE-ONE
           MOVE "0001XX....XXX.......X1........" TO IX-REC
           PERFORM WRITE-ONE
           CLOSE IX
           DISPLAY "CLOSE " WS-ST
           STOP RUN.
       WRITE-ONE.
           WRITE IX-REC
           DISPLAY "WRITE " IX-PRIME " " WS-ST.
